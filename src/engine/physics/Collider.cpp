/*
 * Turns a collider's local fields and its chain of transforms into a world-space shape and
 * bounding box. WorldShape splits the object's frame into axes and scale and builds the shape
 * afresh at each call, while CurrentShape and CurrentBounds go through a kept copy that is rebuilt
 * when the placement version or the shape fields change. Enabling registers the collider with the
 * world's PhysicsSystem, and disabling takes it out again.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// The object's world frame split into unit axes and the scale along each. Built from the
// transforms directly as 3x3 + offset, which is much cheaper than composing 4x4 matrices.
struct Frame {
    glm::mat3 m;       // columns: the object's axes, scaled
    Vector3 origin;
    glm::mat3 axes;    // the same columns, unit length
    Vector3 scale;
};

// Recurses up to the root, then composes on the way back down: the parent's matrix applies to both
// the local axes and the local position. A rotated child under an unevenly scaled parent can get
// columns that are no longer perpendicular.
void Affine(const Transform* t, glm::mat3& m, Vector3& origin) {
    glm::mat3 local = glm::mat3_cast(t->localRotation());
    local[0] *= t->localScale().x;
    local[1] *= t->localScale().y;
    local[2] *= t->localScale().z;
    if (Transform* p = t->parent()) {
        glm::mat3 pm;
        Vector3 po;
        Affine(p, pm, po);
        m = pm * local;
        origin = po + pm * t->localPosition();
    } else {
        m = local;
        origin = t->localPosition();
    }
}

Frame FrameOf(const Transform* t) {
    Frame f;
    Affine(t, f.m, f.origin);
    for (int i = 0; i < 3; ++i) {
        float len = glm::length(f.m[i]);
        f.scale[i] = len;
        Vector3 unit(0.f);
        unit[i] = 1.f;
        // The length drops the sign of a mirrored scale, so the flip stays in the axis. An axis
        // scaled to nothing falls back to the world axis instead of dividing by zero.
        f.axes[i] = len > 1e-8f ? f.m[i] / len : unit;
    }
    return f;
}

Vector3 PointIn(const Frame& f, const Vector3& local) { return f.origin + f.m * local; }
}  // namespace

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

Bounds Collider::bounds() const { return shapes::BoundsOf(WorldShape()); }

const Collider::KeptShape& Collider::Kept() const {
    const uint64_t placement = transform()->PlacementVersion();
    float fields[kShapeFields] = {};
    ShapeFields(fields);
    // Fields are compared as raw bytes, with unused slots zeroed above so that they match.
    // Whatever WorldShape reads besides the transform must be written by ShapeFields, or a change
    // to it leaves a stale shape here. The returned reference shows new values after a rebuild.
    if (kept_.placement == placement && std::memcmp(fields, kept_.fields, sizeof(fields)) == 0) return kept_;
    kept_.placement = placement;
    ++kept_.made;
    std::memcpy(kept_.fields, fields, sizeof(fields));
    kept_.shape = WorldShape();
    kept_.box = shapes::BoundsOf(kept_.shape);
    return kept_;
}

const shapes::Shape& Collider::CurrentShape() const { return Kept().shape; }
const Bounds& Collider::CurrentBounds() const { return Kept().box; }

namespace {
// Puts a collider's own fields after its centre.
float* PutCenter(const Vector3& center, float* f) {
    f[0] = center.x;
    f[1] = center.y;
    f[2] = center.z;
    return f + 3;
}
}  // namespace

void BoxCollider::ShapeFields(float* f) const {
    f = PutCenter(center, f);
    f[0] = size.x;
    f[1] = size.y;
    f[2] = size.z;
}

void SphereCollider::ShapeFields(float* f) const { PutCenter(center, f)[0] = radius; }

void CapsuleCollider::ShapeFields(float* f) const {
    f = PutCenter(center, f);
    f[0] = radius;
    f[1] = height;
    // Copies the integer's bits without converting them, which is enough for the bytewise
    // comparison in Kept.
    std::memcpy(&f[2], &direction, sizeof(float));
}

void Collider::OnEnable() { world().Get<PhysicsSystem>().Register(this); }

void Collider::OnDisable() {
    // Find may give null, and then there is nothing to unregister from.
    if (auto* ps = world().Find<PhysicsSystem>()) ps->Unregister(this);
}

void Collider::Describe(Describer& d) { d("isTrigger", isTrigger)("center", center); }

shapes::Shape BoxCollider::WorldShape() const {
    Frame f = FrameOf(transform());
    return shapes::Shape::Box(PointIn(f, center), f.axes, glm::abs(size) * f.scale * 0.5f);
}

void BoxCollider::Describe(Describer& d) {
    Collider::Describe(d);
    d("size", size);
}

shapes::Shape SphereCollider::WorldShape() const {
    Frame f = FrameOf(transform());
    // A sphere cannot stretch, so the largest axis scale sets its radius.
    float s = std::max({f.scale.x, f.scale.y, f.scale.z});
    return shapes::Shape::Sphere(PointIn(f, center), std::fabs(radius) * s);
}

void SphereCollider::Describe(Describer& d) {
    Collider::Describe(d);
    d("radius", radius);
}

shapes::Shape CapsuleCollider::WorldShape() const {
    Frame f = FrameOf(transform());
    int axis = std::clamp(direction, 0, 2);
    float r = std::fabs(radius) * std::max(f.scale[(axis + 1) % 3], f.scale[(axis + 2) % 3]);
    float h = std::fabs(height) * f.scale[axis];
    // The caps count towards the height. With radius 0.5, height 2, direction 1 and scale (2, 1,
    // 1), r is 1 and h is 2, so the segment shrinks to a point and the capsule becomes a sphere.
    float halfSeg = std::max(0.f, h * 0.5f - r);
    Vector3 c = PointIn(f, center);
    return shapes::Shape::Capsule(c - f.axes[axis] * halfSeg, c + f.axes[axis] * halfSeg, r);
}

void CapsuleCollider::Describe(Describer& d) {
    Collider::Describe(d);
    d("radius", radius)("height", height)("direction", direction);
}

}  // namespace engine
