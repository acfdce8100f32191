/*
 * Generates the basic shapes as indexed triangles with normals, centred on the origin and one unit
 * across, so an instance's scale is its size. BuildUnitMesh picks the shape and its number of
 * sides; the shape functions append to a Builder and return its mesh. Triangles wind
 * counter-clockwise seen from the side they face, which back-face culling relies on. Vertices are
 * shared only where position and normal both agree.
 */
#include "render/Meshes.h"

#include <cmath>

namespace render {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    MeshData m;
    // Returns the new vertex's index. It is 16 bits wide, so a mesh must stay within 65,536
    // vertices; the largest built here, the 16-sided sphere, has 153.
    uint16_t Add(float x, float y, float z, float nx, float ny, float nz) {
        m.vertices.push_back({x, y, z, nx, ny, nz});
        return static_cast<uint16_t>(m.vertices.size() - 1);
    }
    void Tri(uint16_t a, uint16_t b, uint16_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
    // A quad a-b-c-d, counter-clockwise seen from the side its normal faces.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

// Every face has four corners of its own, 24 in all, because shared corners could not carry three
// flat normals.
MeshData Box() {
    Builder b;
    // For each face: normal, and two axes u, v with u x v = normal.
    const float faces[6][9] = {
        {1, 0, 0, 0, 1, 0, 0, 0, 1},  {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 0, 0, 1, 1, 0, 0},
        {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, 0, 1, 0, 1, 0, 0},
    };
    for (auto& f : faces) {
        const float *n = f, *u = f + 3, *v = f + 6;
        uint16_t idx[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            float su = corners[i][0] * 0.5f, sv = corners[i][1] * 0.5f;
            // Half a unit out along the normal, then half along each axis: the first corner of the
            // +X face is (0.5, -0.5, -0.5).
            idx[i] = b.Add(n[0] * 0.5f + u[0] * su + v[0] * sv, n[1] * 0.5f + u[1] * su + v[1] * sv,
                           n[2] * 0.5f + u[2] * su + v[2] * sv, n[0], n[1], n[2]);
        }
        b.Quad(idx[0], idx[1], idx[2], idx[3]);
    }
    return b.m;
}

MeshData Sphere(int slices = 16, int stacks = 8) {
    Builder b;
    for (int i = 0; i <= stacks; ++i) {
        float phi = kPi * i / stacks;  // 0 at the top
        float y = std::cos(phi), r = std::sin(phi);
        // The last column repeats the first position, so a row has slices + 1 vertices and the
        // index steps below need no wrap-around.
        for (int j = 0; j <= slices; ++j) {
            float th = 2.f * kPi * j / slices;
            float x = r * std::sin(th), z = r * std::cos(th);
            b.Add(x * 0.5f, y * 0.5f, z * 0.5f, x, y, z);
        }
    }
    const int row = slices + 1;
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            uint16_t a = i * row + j, c = (i + 1) * row + j;
            // Going down a stack and round by +theta (from +Z toward +X) faces outward.
            if (i != 0) b.Tri(a, c, a + 1);
            // At the poles a whole row falls on one point, so one triangle of each cell would have
            // no area. Skipping those leaves 224 triangles for 16 by 8.
            if (i != stacks - 1) b.Tri(a + 1, c, c + 1);
        }
    return b.m;
}

// Ring of `n` points at height y, radius r, theta from +Z toward +X.
void Cap(Builder& b, int n, float y, float r, bool up) {
    // The cap makes its own ring instead of reusing the side's, whose normals point outward; this
    // keeps the rim a sharp edge.
    uint16_t centre = b.Add(0, y, 0, 0, up ? 1.f : -1.f, 0);
    uint16_t first = static_cast<uint16_t>(b.m.vertices.size());
    for (int j = 0; j < n; ++j) {
        float th = 2.f * kPi * j / n;
        b.Add(r * std::sin(th), y, r * std::cos(th), 0, up ? 1.f : -1.f, 0);
    }
    for (int j = 0; j < n; ++j) {
        // The modulo joins the last point to the first. Swapping p and q for a downward cap turns
        // its winding to match its normal.
        uint16_t p = first + j, q = first + (j + 1) % n;
        if (up) b.Tri(centre, p, q);
        else b.Tri(centre, q, p);
    }
}

MeshData Cylinder(int n = 16) {
    Builder b;
    for (int j = 0; j <= n; ++j) {
        float th = 2.f * kPi * j / n;
        float x = std::sin(th), z = std::cos(th);
        b.Add(x * 0.5f, -0.5f, z * 0.5f, x, 0, z);
        b.Add(x * 0.5f, 0.5f, z * 0.5f, x, 0, z);
    }
    for (int j = 0; j < n; ++j) {
        // Each column adds a bottom and a top vertex, so column j starts at 2 * j and the next
        // column at lo + 2.
        uint16_t lo = 2 * j, hi = 2 * j + 1;
        b.Quad(lo, lo + 2, lo + 3, hi);
    }
    Cap(b, n, 0.5f, 0.5f, true);
    Cap(b, n, -0.5f, 0.5f, false);
    return b.m;
}

MeshData Cone(int n = 16) {
    Builder b;
    // Side normals lean up by the slope (radius 0.5 over height 1).
    const float ny = 0.5f, len = std::sqrt(1.f + ny * ny);
    for (int j = 0; j < n; ++j) {
        float th0 = 2.f * kPi * j / n, th1 = 2.f * kPi * (j + 1) / n, thm = (th0 + th1) * 0.5f;
        uint16_t a = b.Add(0.5f * std::sin(th0), -0.5f, 0.5f * std::cos(th0), std::sin(th0) / len, ny / len,
                           std::cos(th0) / len);
        uint16_t c = b.Add(0.5f * std::sin(th1), -0.5f, 0.5f * std::cos(th1), std::sin(th1) / len, ny / len,
                           std::cos(th1) / len);
        // Each side gets its own tip, with the normal of its middle angle, since one shared tip
        // could not face every way.
        uint16_t tip = b.Add(0, 0.5f, 0, std::sin(thm) / len, ny / len, std::cos(thm) / len);
        b.Tri(a, c, tip);
    }
    Cap(b, n, -0.5f, 0.5f, false);
    return b.m;
}

MeshData Quad() {
    Builder b;
    // Lies flat at y = 0 and faces up; from below it is a back face.
    uint16_t a = b.Add(-0.5f, 0, -0.5f, 0, 1, 0), c = b.Add(-0.5f, 0, 0.5f, 0, 1, 0), d = b.Add(0.5f, 0, 0.5f, 0, 1, 0),
             e = b.Add(0.5f, 0, -0.5f, 0, 1, 0);
    b.Quad(a, c, d, e);
    return b.m;
}

MeshData Disc(int n = 24) {
    Builder b;
    Cap(b, n, 0.f, 0.5f, true);
    return b.m;
}

}  // namespace

MeshData BuildUnitMesh(engine::MeshShape shape, Detail detail) {
    using engine::MeshShape;
    // Used as an index into `sides`, so the enum's values must stay 0 to 2.
    const int level = static_cast<int>(detail);  // 0 high .. 2 low
    const int sides[3] = {16, 12, 8};
    const int n = sides[level];
    switch (shape) {
        case MeshShape::Box: return Box();
        case MeshShape::Sphere: return Sphere(n, n / 2);
        case MeshShape::Cylinder: return Cylinder(n);
        case MeshShape::Cone: return Cone(n);
        case MeshShape::Quad: return Quad();
        // Twice the sides, 32, 24 or 16, for a rounder outline.
        case MeshShape::Disc: return Disc(n * 2);
        case MeshShape::Capsule: return Cylinder(n);  // capsules arrive as a cylinder and two spheres
    }
    return Box();
}

// Boxes and quads ignore the detail level, so one mesh serves all three.
bool HasDetails(engine::MeshShape shape) {
    return shape != engine::MeshShape::Box && shape != engine::MeshShape::Quad;
}

}  // namespace render
