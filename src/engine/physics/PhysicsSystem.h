#pragma once
// Trigger contacts, solid-shape queries for the mover, and ray and overlap tests.
//
// How trigger contacts work (world.Get<PhysicsSystem>(); runs in every fixed step, after
// FixedUpdate):
//
// - A pair of colliders is in contact while their shapes touch, both are enabled on active
//   objects, at least one is a trigger, and at least one belongs to a body: a Rigidbody or an
//   enabled CharacterController on its object or a parent. Solid-solid pairs, pairs without
//   any body and two colliders of the same body never report anything. A CharacterController
//   is itself a solid collider (its capsule is what triggers see).
// - Enter(other) is delivered in the first fixed step of a contact, Stay(other) in each
//   following step while it lasts (not in the step of Enter), Exit(other) once when it ends.
//   Each side that heard Enter hears exactly one Exit, however the contact ends.
// - Receivers: every enabled component on the collider's object, then on the body's object
//   when the body is on a parent (a body with several colliders hears each contact of each).
//   Disabled components and inactive objects hear nothing; objects marked by Destroy hear
//   nothing either. A deactivated object therefore hears no Exit; the other side does.
// - Order within a step: first the Exits of contacts ended by switching a collider off (or
//   deactivating its object) since the last step, in the order that happened; then Exits of
//   contacts that no longer hold (shapes parted, body removed, isTrigger changed); then
//   Enter and Stay. Within each group pairs go by collider registration order (a collider
//   registers when it is switched on; switching it off and on again puts it last), and in a
//   pair the earlier-registered side hears first.
// - Switching a collider off or deactivating its object ends its contacts: the Exit goes out
//   in the next fixed step (nothing is delivered from inside SetEnabled or SetActive).
//   Switched off and on again before that, the old contact still ends with Exit and, if the
//   shapes still touch, a new one begins with Enter in that same step. Removing a body or
//   changing isTrigger is seen at the next step too.
// - Destroying a collider or its object ends its contacts at once, while it is being removed
//   (end of frame for Destroy, at the call for DestroyImmediate): the other side hears
//   Exit(other) with the dying collider still readable (name, tag, components); the
//   destroyed object hears nothing (when only the collider component is destroyed, the
//   other components of its object do hear Exit). This also happens while a whole world is torn down, so
//   listeners should not rely on objects that may already be gone; SetQuietRemoval(true)
//   drops these Exits (for unloading a scene). If a fixed step runs between Destroy and the
//   removal, the marked object makes no contacts in it, so they end there the ordinary way.
// - Callbacks may move, switch off, deactivate or destroy anything: each step works from a
//   list made before the first callback, and a contact ended by a callback gets no further
//   Enter or Stay; Exits it still owes are delivered at once if its collider is destroyed.
// - Shapes are read at the step: moves made by callbacks count from the next step. With
//   timeScale 0 no fixed steps run, so nothing is reported.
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
    // The Exits still owed to `c`'s own side for contacts it has lost go unheard (the other
    // sides hear theirs). For a collider whose object went back to the object pool: it comes
    // back as a new object, which never had those contacts.
    void DropOwnExits(const Collider* c);
    void AddBody(const GameObject* go);
    void RemoveBody(const GameObject* go);
    // The object of the nearest body (Rigidbody or CharacterController) at or above `go`.
    GameObject* BodyOf(const GameObject* go) const;
    // The same for a collider's object, kept on the collider while nothing it depends on changed.
    GameObject* BodyOf(const Collider* c) const;

private:
    enum class EventKind { Enter, Stay, Exit };
    struct Contact {
        Ref<Collider> a, b;             // a has the lower instance id
        bool entered[2] = {false, false};  // whether a / b has heard Enter
        uint64_t seenStep = 0;
    };
    // One delivery of a step; a hears before b. toA / toB: which sides hear an Exit. An
    // Exit holds references (its contact is gone); an Enter or Stay only the colliders, as
    // its contact (found again by key before each side hears) holds the references.
    struct Event {
        EventKind kind;
        uint64_t key;
        Ref<Collider> a, b;
        bool toA = true, toB = true;
        bool done = false;
        Collider* pa = nullptr;
        Collider* pb = nullptr;
    };
    struct PendingExit {  // a hears first
        Ref<Collider> a, b;
        bool toA = true, toB = true;
    };

    static uint64_t KeyOf(const Collider* a, const Collider* b);
    int OrderOf(const Collider* c) const;
    GameObject* BodyOf(const Collider* c, uint64_t placement) const;
    void Deliver(EventKind kind, Collider* self, Collider* other);
    void DeliverExit(const Ref<Collider>& a, const Ref<Collider>& b, bool toA, bool toB);
    void FlushRemoved(Collider* c);
    bool FixedPartsChanged();
    void RebuildFixedParts();
    void BuildFixedGrid();
    void FindTouching();

    std::vector<Collider*> colliders_;  // registration order
    std::unordered_map<uint64_t, Contact> contacts_;
    std::vector<PendingExit> pendingExits_;
    std::vector<Event> events_;  // the step being delivered
    size_t cursor_ = 0;
    std::unordered_map<const GameObject*, int> bodies_;
    uint64_t bodiesVersion_ = 1;  // rises whenever a body comes or goes
    uint64_t step_ = 0;
    bool quietRemoval_ = false;

    // The broad phase. A contact needs a body on one side, and most colliders are fixed
    // parts of the room (stations, pads, tables) with none: their spans are kept, filed by
    // the ground cells they cover, from step to step and made again only when one of them
    // moves or changes (shape, trigger flag, switched off) or a collider or body comes or
    // goes. Each step only the colliders of bodies are swept, among themselves along x and
    // against the kept fixed parts in the cells they cover.
    struct Entry {
        Collider* collider;
        const shapes::Shape* shape;  // the collider's kept shape; read before any callback
        Bounds box;
        GameObject* body;
        bool trigger;
        int order;
        uint64_t made;  // the kept shape's count when this was taken
    };
    struct Span {
        float minX, maxX, minY, maxY, minZ, maxZ;
        int entry;
        bool trigger;
        GameObject* body;
    };
    std::vector<Entry> entries_;     // the fixed parts first (fixedCount_), then this step's moving ones
    size_t fixedCount_ = 0;
    std::vector<Span> fixed_;        // the fixed parts, but for the widest few
    std::vector<Span> wide_;         // fixed parts far wider than most, tried against every body
    // fixed_ filed by the square ground cells each span covers.
    static constexpr float kGridCell = 2.f;
    struct FixedGrid {
        float x0 = 0, z0 = 0, cell = kGridCell;
        int nx = 0, nz = 0;
        std::vector<std::vector<int>> cells;  // z * nx + x: indices into fixed_ (only the first nx * nz in use)
    };
    FixedGrid grid_;
    std::vector<uint32_t> fixedSeen_;  // per fixed_ span: the last body it was tried against
    uint32_t seenStamp_ = 0;
    std::vector<float> widths_;        // scratch of RebuildFixedParts
    std::vector<Collider*> moving_;  // registered colliders on a body
    std::vector<Collider*> waiting_; // registered but not taking part when the fixed parts were made
    uint64_t registryVersion_ = 1;   // rises whenever a collider registers or leaves
    uint64_t fixedRegistry_ = 0, fixedBodies_ = 0;  // the versions the fixed parts were made at
    std::vector<Span> sweep_;        // this step's moving spans by minX
    std::vector<std::pair<int, int>> touching_;
};

}  // namespace engine
