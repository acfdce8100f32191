/*
 * Passes scene queries on to the physics system of the current world, which is looked up again at
 * every call, so nothing is held between calls or across a change of world. Without a current
 * world or a physics system, the queries answer as if nothing was hit.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// These three accessors follow the collider at the time of the call, so they give null when the
// hit has none.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

namespace {
PhysicsSystem* Current() {
    World* w = World::Current();
    return w ? w->Find<PhysicsSystem>() : nullptr;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      bool hitTriggers, int layerMask) {
    PhysicsSystem* ps = Current();
    // On false without a system, `hit` keeps whatever the caller had in it.
    return ps && ps->Raycast(origin, direction, hit, maxDistance, hitTriggers, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, bool hitTriggers, int layerMask) {
    // The ray's direction needs no normalising here, since the system divides by its length.
    return Raycast(ray.origin, ray.direction, hit, maxDistance, hitTriggers, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            bool hitTriggers, int layerMask) {
    PhysicsSystem* ps = Current();
    return ps ? ps->RaycastAll(origin, direction, maxDistance, hitTriggers, layerMask) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, bool hitTriggers, int layerMask) {
    PhysicsSystem* ps = Current();
    return ps ? ps->OverlapSphere(center, radius, hitTriggers, layerMask) : std::vector<Collider*>{};
}

}  // namespace engine
