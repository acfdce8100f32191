#pragma once
// The character mover: an upright capsule moved by the game with Move(motion). It slides
// along solid colliders (enabled, not triggers, not its own object's or its children's),
// climbs ledges up to stepOffset, will not walk up slopes steeper than slopeLimit, and
// remembers whether its last Move touched ground. Gravity is the caller's.
//
// It is also a collider (solid) and a body: its capsule is the shape that trigger volumes
// see, so a trigger sees the mover's object and tag.
#include "engine/physics/Collider.h"

namespace engine {

class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;       // end to end, caps included
    float skinWidth = 0.08f;  // contacts this close count as touching (for isGrounded)
    float stepOffset = 0.3f;  // highest ledge it walks onto
    float slopeLimit = 45.f;  // degrees; steeper surfaces act as walls

    // Moves the object by `motion` (world units), sliding along what it hits. Returns the
    // CollisionFlags bits of what it touched. Does nothing while the mover is off.
    int Move(const Vector3& motion);
    // Walks at `speed` (units per second, its vertical part ignored) with its own gravity
    // over the current frame time. Returns isGrounded().
    bool SimpleMove(const Vector3& speed);

    bool isGrounded() const { return (flags_ & CollisionFlags::Below) != 0; }
    int collisionFlags() const { return flags_; }
    // Distance moved by the last Move divided by the frame time.
    Vector3 velocity() const { return velocity_; }

    shapes::Shape WorldShape() const override;
    bool IsTriggerVolume() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
    void Describe(Describer& d) override;

    // World centre of the capsule and its dimensions with the object's scale applied.
    Vector3 WorldCenter() const;
    float WorldRadius() const;
    float WorldHeight() const;

protected:
    void ShapeFields(float* fields) const override;

private:
    float FrameTime() const;
    int flags_ = CollisionFlags::None;
    Vector3 velocity_{0.f};
    float fallSpeed_ = 0.f;  // SimpleMove's own gravity
};

}  // namespace engine
