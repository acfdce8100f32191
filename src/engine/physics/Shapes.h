#pragma once
// World-space collision shapes and the exact tests between them. Spheres and capsules are
// both "rounded segments" (a sphere is a capsule whose segment has no length), so there are
// only three pair kinds: box-box, box-round and round-round.
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::shapes {

enum class Kind { Box, Round };

struct Shape {
    Kind kind = Kind::Round;
    // Box: centre, unit axes (columns) and half extents along them.
    Vector3 center{0.f};
    glm::mat3 axes{1.f};
    Vector3 half{0.f};
    // Round: the segment a-b and the radius around it.
    Vector3 a{0.f}, b{0.f};
    float radius = 0.f;

    static Shape Box(const Vector3& center, const glm::mat3& axes, const Vector3& half);
    static Shape Sphere(const Vector3& center, float radius);
    static Shape Capsule(const Vector3& a, const Vector3& b, float radius);
};

Bounds BoundsOf(const Shape& s);

// True when the two shapes touch or overlap.
bool Overlap(const Shape& s, const Shape& t);

// How a capsule overlaps a shape.
struct Contact {
    Vector3 normal{0.f, 1.f, 0.f};  // unit; pushes the capsule out of the shape
    float depth = 0.f;              // how far it must go along the normal
    Vector3 point{0.f};             // the shape's point nearest the capsule's segment
    Vector3 onSegment{0.f};         // the segment's point nearest the shape
    bool edge = false;              // the point is on an edge or corner of a box
};

// A capsule (segment a-b, radius r) overlapping `s`. False when they do not overlap.
bool Penetration(const Vector3& a, const Vector3& b, float r, const Shape& s, Contact& out);

// Nearest entry of a ray (unit `dir`) into `s` within maxDist. A ray that starts inside the
// shape does not hit it.
bool RayHit(const Vector3& origin, const Vector3& dir, float maxDist, const Shape& s, float& t,
            Vector3& normal);

// Building blocks, exposed for the mover.
Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b);
// Closest points c1 on p1-q1 and c2 on p2-q2.
void ClosestSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2,
                           const Vector3& q2, Vector3& c1, Vector3& c2);
// Squared distance from segment a-b to box `s`, with the closest points on both.
float SegmentBoxDistance2(const Vector3& a, const Vector3& b, const Shape& box, Vector3& onSeg,
                          Vector3& onBox);

}  // namespace engine::shapes
