#pragma once
// Colliders: trigger volumes and solid shapes. A collider takes part in physics while it is
// enabled and its object is active; switching it off (SetEnabled(false)) ends its contacts.
// Sizes are in the object's local space: the object's world scale and rotation apply.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Shapes.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center{0.f};  // local offset of the shape

    // The Rigidbody on this object or the nearest parent that has one.
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned bounds of the shape as it is now.
    Bounds bounds() const;
    // The shape in world space, from the transform as it is now.
    virtual shapes::Shape WorldShape() const = 0;
    // Whether trigger contacts see this collider as a trigger volume.
    virtual bool IsTriggerVolume() const { return isTrigger; }
    // WorldShape and its bounds, made again only when the object or a parent moved, or a
    // field the shape is made from changed, since the last call.
    const shapes::Shape& CurrentShape() const;
    const Bounds& CurrentBounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Describer& d) override;

protected:
    static constexpr int kShapeFields = 8;
    // Writes the fields WorldShape reads besides the transform (the rest stay zero).
    virtual void ShapeFields(float* fields) const = 0;

private:
    friend class PhysicsSystem;
    struct KeptShape {
        uint64_t placement = 0;  // the transform's PlacementVersion; 0: never made
        uint64_t made = 0;       // rises each time the shape is made again
        float fields[kShapeFields] = {};
        shapes::Shape shape;
        Bounds box;
    };
    const KeptShape& Kept() const;
    int registryIndex_ = -1;  // place in the physics system's list while registered
    mutable KeptShape kept_;
    // The physics system's answer to "whose body is this collider on", kept while neither the
    // placement (which covers the parents) nor the set of bodies changed.
    struct KeptBody {
        uint64_t placement = 0;
        uint64_t bodies = 0;
        GameObject* body = nullptr;
    };
    mutable KeptBody keptBody_;
};

class BoxCollider : public Collider {
public:
    Vector3 size{1.f};
    shapes::Shape WorldShape() const override;
    void Describe(Describer& d) override;

protected:
    void ShapeFields(float* fields) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    shapes::Shape WorldShape() const override;
    void Describe(Describer& d) override;

protected:
    void ShapeFields(float* fields) const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;  // end to end, caps included
    int direction = 1;   // axis of the length: 0 = x, 1 = y, 2 = z
    shapes::Shape WorldShape() const override;
    void Describe(Describer& d) override;

protected:
    void ShapeFields(float* fields) const override;
};

}  // namespace engine
