/*
 * Answers overlap, push-out and ray questions about oriented boxes and rounded segments. Tests of
 * a box against a segment or ray first move into the box's own axes, where the box is a plain
 * range from -half to +half; round pairs reduce to the nearest points of two segments compared
 * with the radii. Overlap and Penetration pick the case by kind and share the closest-point
 * searches, while RayHit solves for the entry distance directly. No state is kept between calls.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::shapes {

namespace {
constexpr float kEps = 1e-7f;

// The transpose undoes the rotation only because the axes are perpendicular and of unit length;
// scaled axes would give wrong distances.
Vector3 ToLocal(const Shape& box, const Vector3& p) { return glm::transpose(box.axes) * (p - box.center); }
Vector3 ToLocalDir(const Shape& box, const Vector3& d) { return glm::transpose(box.axes) * d; }

// Zero for a point inside the box. With half extents of 1, (3, 0, 0) clamps to (1, 0, 0) and gives
// 4.
float Dist2ToBoxLocal(const Vector3& p, const Vector3& h) {
    Vector3 q = glm::clamp(p, -h, h);
    Vector3 d = p - q;
    return glm::dot(d, d);
}

// Looks for a direction in which the projections leave a gap: three face axes of A, three of B,
// then the nine cross products of their edges. One gap proves the boxes apart; none in all fifteen
// means they touch or overlap.
bool BoxBox(const Shape& A, const Shape& B) {
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(A.axes[i], B.axes[j]);
            // The pad covers near-parallel edges, whose cross product is almost zero: rounding
            // noise could otherwise pass for a gap.
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vector3 tw = B.center - A.center;
    float t[3] = {glm::dot(tw, A.axes[0]), glm::dot(tw, A.axes[1]), glm::dot(tw, A.axes[2])};
    const Vector3& ea = A.half;
    const Vector3& eb = B.half;
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        float d = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(d) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            float d = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(d) > ra + rb) return false;
        }
    }
    return true;
}

// Takes the smaller root of t*t + 2*b*t + cc = 0, a form that needs unit d. From (0, 0, -5) along
// +z towards a unit sphere at the origin, b is -5, cc is 24 and disc is 1, so t is 4. t is written
// only on a hit.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    Vector3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.f) return false;  // starts inside
    if (b > 0.f) return false;    // pointing away
    float disc = b * b - cc;
    if (disc < 0.f) return false;
    t = -b - std::sqrt(disc);
    return true;
}
}  // namespace

Shape Shape::Box(const Vector3& center, const glm::mat3& axes, const Vector3& half) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    s.axes = axes;
    s.half = half;
    return s;
}

Shape Shape::Sphere(const Vector3& center, float radius) { return Capsule(center, center, radius); }

Shape Shape::Capsule(const Vector3& a, const Vector3& b, float radius) {
    Shape s;
    s.kind = Kind::Round;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = radius;
    return s;
}

Bounds BoundsOf(const Shape& s) {
    if (s.kind == Kind::Box) {
        Vector3 e(0.f);
        // Each world extent sums what the three box axes add to it; axes[j] is a column, hence the
        // index order. A cube with half extents of 1 turned 45 degrees about y gets 0.707 + 0.707
        // = 1.414 along x.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e[i] += std::fabs(s.axes[j][i]) * s.half[j];
        Bounds b;
        b.center = s.center;
        b.extents = e;
        return b;
    }
    Vector3 r(s.radius);
    return Bounds::FromMinMax(glm::min(s.a, s.b) - r, glm::max(s.a, s.b) + r);
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float l2 = glm::dot(ab, ab);
    // A segment this short counts as a point, which also avoids dividing by zero.
    if (l2 <= kEps) return a;
    float t = std::clamp(glm::dot(p - a, ab) / l2, 0.f, 1.f);
    return a + ab * t;
}

void ClosestSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2,
                           const Vector3& q2, Vector3& c1, Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.f, t = 0.f;
    if (a <= kEps && e <= kEps) {
        s = t = 0.f;
    } else if (a <= kEps) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // denom shrinks towards zero as the segments become parallel, so it is compared
            // relative to their lengths. Parallel segments have no single nearest pair; s = 0
            // picks one start and t follows from it.
            s = denom > kEps * a * e ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // Once t is pinned to an end of the second segment, the old s no longer fits, so s is
            // solved again for that end point.
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

float SegmentBoxDistance2(const Vector3& a, const Vector3& b, const Shape& box, Vector3& onSeg,
                          Vector3& onBox) {
    // The squared distance along the segment is a convex piecewise quadratic whose pieces
    // change where a coordinate crosses a face plane; minimise each piece exactly.
    const Vector3 p0 = ToLocal(box, a);
    const Vector3 d = ToLocalDir(box, b - a);
    const Vector3& h = box.half;
    // Room for both ends plus two face crossings on each of three axes.
    float breaks[8];
    int n = 0;
    breaks[n++] = 0.f;
    breaks[n++] = 1.f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) <= kEps) continue;
        for (float bound : {-h[i], h[i]}) {
            float t = (bound - p0[i]) / d[i];
            if (t > 0.f && t < 1.f) breaks[n++] = t;
        }
    }
    std::sort(breaks, breaks + n);
    float bestT = 0.f, best = Dist2ToBoxLocal(p0, h);
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = breaks[k], t1 = breaks[k + 1];
        if (t1 - t0 <= 0.f) continue;
        // Which faces the point lies beyond cannot change within a piece, so the midpoint settles
        // it for the whole piece and stays clear of the ambiguous ends.
        float tm = 0.5f * (t0 + t1);
        float A = 0.f, B = 0.f;
        for (int i = 0; i < 3; ++i) {
            float pm = p0[i] + tm * d[i];
            float bound;
            if (pm > h[i]) bound = h[i];
            else if (pm < -h[i]) bound = -h[i];
            else continue;
            A += d[i] * d[i];
            B += 2.f * d[i] * (p0[i] - bound);
        }
        // For half extents of 1 and a local segment from (-3, 2, 0) to (3, 2, 0), the first piece
        // has A = 36 and B = -24, so t = 1/3 and the squared distance is 1. When A is zero the
        // distance is constant over the piece and its start will do.
        float t = A > 1e-12f ? std::clamp(-B / (2.f * A), t0, t1) : t0;
        float f = Dist2ToBoxLocal(p0 + d * t, h);
        if (f < best) {
            best = f;
            bestT = t;
        }
        float f1 = Dist2ToBoxLocal(p0 + d * t1, h);
        if (f1 < best) {
            best = f1;
            bestT = t1;
        }
    }
    Vector3 pl = p0 + d * bestT;
    onSeg = a + (b - a) * bestT;
    onBox = box.center + box.axes * glm::clamp(pl, -h, h);
    return best;
}

// Touching counts here, whereas Penetration needs a real overlap: shapes that exactly touch give
// true here and no contact there.
bool Overlap(const Shape& s, const Shape& t) {
    if (s.kind == Kind::Box && t.kind == Kind::Box) return BoxBox(s, t);
    if (s.kind == Kind::Box || t.kind == Kind::Box) {
        const Shape& box = s.kind == Kind::Box ? s : t;
        const Shape& round = s.kind == Kind::Box ? t : s;
        const float reach2 = round.radius * round.radius;
        // An end within reach decides it at once: the nearest point along the segment is no
        // farther than either end (the full search below starts from both ends).
        const Vector3 p0 = ToLocal(box, round.a);
        if (Dist2ToBoxLocal(p0, box.half) <= reach2 ||
            Dist2ToBoxLocal(p0 + ToLocalDir(box, round.b - round.a), box.half) <= reach2)
            return true;
        Vector3 p, q;
        return SegmentBoxDistance2(round.a, round.b, box, p, q) <= reach2;
    }
    Vector3 c1, c2;
    ClosestSegmentSegment(s.a, s.b, t.a, t.b, c1, c2);
    float r = s.radius + t.radius;
    Vector3 d = c1 - c2;
    return glm::dot(d, d) <= r * r;
}

bool Penetration(const Vector3& a, const Vector3& b, float r, const Shape& s, Contact& out) {
    if (s.kind == Kind::Box) {
        Vector3 p, q;
        float d2 = SegmentBoxDistance2(a, b, s, p, q);
        if (d2 >= r * r) return false;
        out.point = q;
        out.onSegment = p;
        // Below a distance of about 0.00001, p and q nearly coincide and their difference gives no
        // reliable direction, so the face search further down takes over.
        if (d2 > 1e-10f) {
            float d = std::sqrt(d2);
            out.normal = (p - q) / d;
            out.depth = r - d;
            // Beyond the faces on two axes, the nearest box point is on an edge; on three, it is a
            // corner. With half extents of 1, (1.3, 1.4, 0) counts two.
            Vector3 lp = glm::abs(ToLocal(s, p));
            int outside = 0;
            for (int i = 0; i < 3; ++i)
                if (lp[i] > s.half[i] + 1e-5f) ++outside;
            out.edge = outside >= 2;
            return true;
        }
        // The segment itself reaches into the box: leave along the face that needs the
        // shortest push.
        Vector3 la = ToLocal(s, a), lb = ToLocal(s, b);
        float bestDepth = std::numeric_limits<float>::max();
        Vector3 bestN(0.f, 1.f, 0.f);
        for (int i = 0; i < 3; ++i) {
            // lo and hi span the whole capsule along this axis. With half 1, both ends at 0.6 and
            // r 0.5, lo is 0.1 and hi is 1.1: leaving upwards takes 0.9, downwards 2.1.
            float lo = std::min(la[i], lb[i]) - r, hi = std::max(la[i], lb[i]) + r;
            float up = s.half[i] - lo;    // push along +axis
            float down = hi + s.half[i];  // push along -axis
            if (up < bestDepth) { bestDepth = up; bestN = s.axes[i]; }
            if (down < bestDepth) { bestDepth = down; bestN = -s.axes[i]; }
        }
        out.normal = bestN;
        out.depth = bestDepth;
        out.edge = false;
        return out.depth > 0.f;
    }
    Vector3 c1, c2;
    ClosestSegmentSegment(a, b, s.a, s.b, c1, c2);
    float rr = r + s.radius;
    Vector3 d = c1 - c2;
    float d2 = glm::dot(d, d);
    if (d2 >= rr * rr) return false;
    float len = std::sqrt(d2);
    // When the segments meet there is no direction between them, so the push goes sideways, away
    // from the shape's centre, or straight up if the middles line up vertically.
    if (len > 1e-6f) {
        out.normal = d / len;
    } else {
        Vector3 side = (a + b) * 0.5f - s.center;
        side.y = 0.f;
        out.normal = glm::length(side) > 1e-6f ? glm::normalize(side) : Vec3::up;
    }
    out.depth = rr - len;
    out.point = c2 + out.normal * s.radius;
    out.onSegment = c1;
    out.edge = false;
    return true;
}

bool RayHit(const Vector3& origin, const Vector3& dir, float maxDist, const Shape& s, float& t,
            Vector3& normal) {
    if (s.kind == Kind::Box) {
        Vector3 o = ToLocal(s, origin), d = ToLocalDir(s, dir);
        // Narrows the ray to the stretch between both faces on every axis; the last axis to raise
        // tmin is the face entered. From x = -5 along +x at half 1, t1 is 4 and t2 is 6, giving t
        // = 4 and a normal along -x.
        float tmin = -std::numeric_limits<float>::max(), tmax = std::numeric_limits<float>::max();
        int axis = -1;
        float sign = 0.f;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < 1e-9f) {
                if (o[i] < -s.half[i] || o[i] > s.half[i]) return false;
                continue;
            }
            float inv = 1.f / d[i];
            float t1 = (-s.half[i] - o[i]) * inv, t2 = (s.half[i] - o[i]) * inv;
            float sg = -1.f;  // entering through the -face
            if (t1 > t2) {
                std::swap(t1, t2);
                sg = 1.f;
            }
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
                sign = sg;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        if (axis < 0 || tmin < 0.f || tmin > maxDist) return false;  // inside, behind or too far
        t = tmin;
        normal = s.axes[axis] * sign;
        return true;
    }
    // Rounded segment: starting inside does not count.
    Vector3 onSeg = ClosestOnSegment(origin, s.a, s.b);
    if (glm::dot(origin - onSeg, origin - onSeg) <= s.radius * s.radius) return false;
    // The surface is two end spheres and the cylinder between them, and the nearest entry wins. A
    // sphere has both ends in one place and skips the cylinder.
    float best = std::numeric_limits<float>::max();
    float th;
    if (RaySphere(origin, dir, s.a, s.radius, th) && th < best) best = th;
    if (RaySphere(origin, dir, s.b, s.radius, th) && th < best) best = th;
    Vector3 axis = s.b - s.a;
    float L = glm::length(axis);
    if (L > 1e-6f) {
        Vector3 u = axis / L;
        Vector3 m = origin - s.a;
        // Removing the part along the axis leaves a flat ray-against-circle problem. dp is not
        // unit length, so A stays in the formula; A near zero means the ray runs along the axis
        // and only the ends can be hit.
        Vector3 dp = dir - u * glm::dot(dir, u);
        Vector3 mp = m - u * glm::dot(m, u);
        float A = glm::dot(dp, dp), B = 2.f * glm::dot(mp, dp), C = glm::dot(mp, mp) - s.radius * s.radius;
        float disc = B * B - 4.f * A * C;
        if (A > 1e-12f && disc >= 0.f) {
            float tc = (-B - std::sqrt(disc)) / (2.f * A);
            // The formula describes an endless cylinder, so entries beyond either end are dropped
            // and left to the spheres.
            float along = glm::dot(m + dir * tc, u);
            if (tc >= 0.f && along >= 0.f && along <= L && tc < best) best = tc;
        }
    }
    if (best > maxDist) return false;
    t = best;
    Vector3 p = origin + dir * t;
    // The direction from the nearest segment point is the surface normal for the ends and the side
    // alike.
    normal = glm::normalize(p - ClosestOnSegment(p, s.a, s.b));
    return true;
}

}  // namespace engine::shapes
