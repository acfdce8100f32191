#pragma once
// Scene queries on the current world: ray tests (the camera's taps on pads) and overlaps.
// Only enabled colliders on active objects answer. A ray that starts inside a collider does
// not hit that collider.
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct Physics {
    // The nearest hit within maxDistance along `direction` (any length but zero).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kPhysicsInfinity, bool hitTriggers = true,
                        int layerMask = PhysicsLayers::All);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kPhysicsInfinity,
                        bool hitTriggers = true, int layerMask = PhysicsLayers::All);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kPhysicsInfinity, bool hitTriggers = true,
                                              int layerMask = PhysicsLayers::All);
    // Colliders touching the sphere, in registration order.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, bool hitTriggers = true,
                                                int layerMask = PhysicsLayers::All);
};

}  // namespace engine
