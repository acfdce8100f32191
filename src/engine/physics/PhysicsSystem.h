#pragma once
// Trigger contacts, solid-shape queries for the mover, and ray and overlap tests.
//
// How trigger contacts work (world.Get<PhysicsSystem>(); runs in every fixed step, after
// FixedUpdate):
//
// - A pair of colliders is in contact while their shapes touch, both are enabled on active
//   objects, at least one is a trigger, and at least one belongs to a body: a Rigidbody or a
//   CharacterController on its object or a parent. Solid-solid pairs, pairs without any
//   body and pairs of colliders of the same body never report anything.
// - Enter(other) is delivered in the first fixed step of a contact, Stay(other) in each
//   following step while it lasts (not in the step of Enter), Exit(other) once when it ends.
//   Each contact gets exactly one Exit after its Enter, however it ends.
// - Receivers: every enabled component on the collider's object, and on the object of its
//   body when that is a parent. Components that are disabled, or on inactive objects, get
//   nothing (so a deactivated object hears no Exit; the other side does).
// - Order within a step: contacts that were ended by switching a collider off or
//   deactivating its object since the last step; then contacts whose shapes parted; then
//   Enter and Stay. Within each group pairs go in collider registration order (a collider
//   registers when it is switched on), and the earlier-registered side hears first.
// - Switching a collider off or deactivating its object ends its contacts: the Exit goes out
//   at the start of the next fixed step. If it is switched on again before that, the old
//   contact still ends with Exit and, if the shapes still touch, a new one begins with
//   Enter in that same step.
// - Destroying a collider or its object ends its contacts at once, while it is being
//   removed: the other side gets Exit(other) with the dying collider still readable (tag,
//   name, components); the destroyed object itself gets nothing. An object marked by
//   Destroy stops making contacts from the next step, which ends them the ordinary way.
// - Callbacks may move, switch off, deactivate or destroy anything: each step works from a
//   snapshot, and a contact ended by a callback gets no further Enter or Stay.
// - With timeScale 0 no fixed steps run, so nothing is reported.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Collider;

class PhysicsSystem : public WorldSystem {
public:
    explicit PhysicsSystem(World& w);
    ~PhysicsSystem() override;

    void FixedStep() override;
    void OnComponentRemoved(Component* c) override;

    // --- queries (enabled colliders on active objects) ---
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = kPhysicsInfinity, bool hitTriggers = true,
                 int layerMask = PhysicsLayers::All) const;
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = kPhysicsInfinity, bool hitTriggers = true,
                                       int layerMask = PhysicsLayers::All) const;
    // Colliders touching the sphere, in registration order.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, bool hitTriggers = true,
                                         int layerMask = PhysicsLayers::All) const;

    // Solid shapes whose bounds meet `area`, leaving out the colliders of `ignore`'s object
    // and its children. Used by the mover.
    struct Solid {
        Collider* collider;
        shapes::Shape shape;
    };
    void CollectSolids(const Bounds& area, const Collider* ignore, std::vector<Solid>& out) const;

    // --- state, for tests and the state dump ---
    const std::vector<Collider*>& colliders() const { return colliders_; }
    size_t ContactCount() const { return contacts_.size(); }
    bool InContact(const Collider& a, const Collider& b) const;

    // While on, removing colliders ends their contacts without any Exit (for unloading a
    // whole scene, where the other side is going away too).
    void SetQuietRemoval(bool on) { quietRemoval_ = on; }

    // --- used by the physics components ---
    void Register(Collider* c);
    void Unregister(Collider* c);
    void AddBody(const GameObject* go);
    void RemoveBody(const GameObject* go);
    // The object of the nearest body (Rigidbody or CharacterController) at or above `go`.
    GameObject* BodyOf(const GameObject* go) const;

private:
    enum class EventKind { Enter, Stay, Exit };
    struct Contact {
        Ref<Collider> a, b;             // a has the lower instance id
        bool entered[2] = {false, false};  // whether a / b has heard Enter
        uint64_t seenStep = 0;
    };
    // One delivery of a step; a hears before b. toA / toB: which sides hear an Exit.
    struct Event {
        EventKind kind;
        uint64_t key;
        Ref<Collider> a, b;
        bool toA = true, toB = true;
        bool done = false;
    };
    struct PendingExit {  // a hears first
        Ref<Collider> a, b;
        bool toA = true, toB = true;
    };

    static uint64_t KeyOf(const Collider* a, const Collider* b);
    int OrderOf(const Collider* c) const;
    void Deliver(EventKind kind, Collider* self, Collider* other);
    void DeliverExit(const PendingExit& p);
    void FlushRemoved(Collider* c);

    std::vector<Collider*> colliders_;  // registration order
    std::unordered_map<uint64_t, Contact> contacts_;
    std::vector<PendingExit> pendingExits_;
    std::vector<Event> events_;  // the step being delivered
    size_t cursor_ = 0;
    std::unordered_map<const GameObject*, int> bodies_;
    uint64_t step_ = 0;
    bool quietRemoval_ = false;

    // Scratch for the overlap pass, kept to avoid reallocating each step.
    struct Entry {
        Collider* collider;
        shapes::Shape shape;
        Bounds box;
        GameObject* body;
        bool trigger;
        int order;
    };
    std::vector<Entry> entries_;
    std::vector<int> sweep_;
};

}  // namespace engine
