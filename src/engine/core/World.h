#pragma once
// The world: owns every object and runs the frame loop; its scheduler keeps the timed calls
// and the routines. One world per program (tests make one per test); World::Current() is
// the last made.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

// A service that hooks into the frame loop (physics, navigation, tweens, scenes, ...).
class WorldSystem {
public:
    explicit WorldSystem(World& w) : world_(w) {}
    virtual ~WorldSystem() = default;
    virtual void FixedStep() {}                 // each fixed step, after FixedUpdate
    virtual void BeforeUpdate() {}              // after the fixed steps, before Update
    virtual void AfterRoutines() {}             // after timers and routines, before LateUpdate
    virtual void AfterLateUpdate() {}           // after LateUpdate, before end-of-frame routines
    virtual void EndOfFrame() {}                // after end-of-frame routines and destruction
    virtual void OnComponentRemoved(Component*) {}  // just before a component is deleted
    virtual void OnActiveChanged(GameObject*, bool /*activeInHierarchy*/) {}

protected:
    World& world_;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    void MakeCurrent();

    // --- objects ---
    // Scene that new root objects belong to (GameObject::sceneId); the scene manager sets it.
    int currentSceneId = 0;
    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    // Copies a template with its children and components (field values copied; references
    // into the template point at the copy). Component types must be registered.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    // The name a copy of `original` gets: "<its name>(Clone)".
    static std::string CopyName(const GameObject& original) { return original.name + "(Clone)"; }
    // Destroyed at the end of the frame (or after `delay` seconds of scaled time).
    void Destroy(GameObject* go, float delay = 0.f);
    void Destroy(Component* c);
    // At once, children first; for tests and scene unloading.
    void DestroyImmediate(GameObject* go);
    // Every Ref to `o` taken so far reads null from now on, as after a destroy, while `o`
    // lives on: the object pool does this to what it parks, so that whoever held the last
    // visitor does not take the next one for it. A Start still queued for `o` is kept.
    void ForgetReferences(Object& o);

    // Active objects' components of type T, in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : ComponentsOfType<T>()) {
            if (!c || c->IsDestroying() || c->gameObject()->IsDestroying()) continue;
            if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : ComponentsOfType<T>()) {
            if (!c || c->IsDestroying() || c->gameObject()->IsDestroying()) continue;
            if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    // Root objects in creation order.
    std::vector<GameObject*> RootObjects() const;
    GameObject* FindRoot(const std::string& name) const;
    // First active object by name, or by "Root/Child" path.
    GameObject* Find(const std::string& nameOrPath) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    size_t ObjectCount() const;

    // --- frame ---
    // Advances one frame by `unscaledDt` seconds of real time.
    void Step(float unscaledDt);
    // Convenience for tests and the runner: frames of `dt` until `seconds` have passed.
    void Run(float seconds, float dt = 1.f / 60.f);
    // True while Step runs (component code is on the stack).
    bool InStep() const { return inStep_; }
    TimeState time;

    // --- systems ---
    template <class T>
    T& Get() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        if (it != systemIndex_.end()) return *static_cast<T*>(it->second);
        auto sys = std::make_unique<T>(*this);
        T* raw = sys.get();
        systemIndex_[std::type_index(typeid(T))] = raw;
        systems_.push_back(std::move(sys));
        return *raw;
    }
    template <class T>
    T* Find() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- bulk removal (scene unloading, world teardown) ---
    // While on, systems treat removals as the end of a whole scene: no goodbye callbacks
    // (such as trigger exits) go to objects that are about to go as well.
    void BeginBulkRemoval() { ++bulkRemoval_; }
    void EndBulkRemoval() { if (bulkRemoval_ > 0) --bulkRemoval_; }
    bool InBulkRemoval() const { return bulkRemoval_ > 0; }

    // --- lifecycle batching (scene loading, Instantiate) ---
    // While held, new components are not awakened; Release brings every object below the
    // given roots to its proper state (Awake, OnEnable) in tree order.
    void HoldLifecycle() { ++hold_; }
    void ReleaseLifecycle(const std::vector<GameObject*>& roots);

    // --- timed calls and routines (used through Component) ---
    Scheduler& scheduler() { return scheduler_; }
    const Scheduler& scheduler() const { return scheduler_; }

    // --- internal, used by GameObject / Component ---
    void OnComponentAttached(Component* c);
    void RefreshActive(GameObject* go);
    void SetComponentEnabled(Component* c, bool on);

private:
    static constexpr size_t kNoHole = static_cast<size_t>(-1);
    // Closes the holes (null entries) of a list kept in creation order, from its first hole
    // `from` on: the entries before it keep their places and are not touched (the lists hold
    // thousands, most of them made with the scene and never destroyed, and touching each
    // costs a cache miss). `placed(from, to)` is told where each moved entry now stands.
    template <class List, class Placed>
    static void CloseHoles(List& list, size_t& from, Placed placed) {
        if (from >= list.size()) return;
        size_t n = from;
        for (size_t i = from; i < list.size(); ++i) {
            if (!list[i]) continue;
            if (i != n) list[n] = std::move(list[i]);
            placed(i, n++);
        }
        list.resize(n);
        from = kNoHole;
    }

    // Components in creation order. Each keeps its place in the list, so taking it out is
    // one write; the holes close once a frame.
    class ComponentList {
    public:
        explicit ComponentList(Component::List which) : which_(which) {}
        void Add(Component* c) {
            c->slot_[which_] = static_cast<int>(items_.size());
            items_.push_back(c);
        }
        void Remove(Component* c) {
            int& slot = c->slot_[which_];
            if (slot < 0) return;
            items_[static_cast<size_t>(slot)] = nullptr;
            firstHole_ = std::min(firstHole_, static_cast<size_t>(slot));
            slot = -1;
        }
        void Compact() {
            CloseHoles(items_, firstHole_, [this](size_t, size_t to) { items_[to]->slot_[which_] = static_cast<int>(to); });
        }
        const std::vector<Component*>& items() const { return items_; }

    private:
        Component::List which_;
        std::vector<Component*> items_;
        size_t firstHole_ = kNoHole;
    };
    // A component due for Start; the token tells whether it still exists.
    struct StartEntry {
        uint64_t order;
        Component* component;
        std::weak_ptr<char> token;
    };

    void QueueStart(Component* c);
    void RunStartPass();
    void RunFixedSteps();
    void BeginFrame(float unscaledDt);
    // Calls `hook` of every system, systems added meanwhile included.
    void ForEachSystem(void (WorldSystem::*hook)());
    // Calls `hook` of every live, started component of `list`, in creation order;
    // components added meanwhile are called if they qualify.
    void ForEachLiveComponent(const std::vector<Component*>& list, void (Component::*hook)());
    void RunDeferredDestruction();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void MarkDestroying(GameObject* go);
    void ApplyActive(GameObject* go, bool parentActive);
    void BringUp(Component* c);
    void BringDown(Component* c, bool stopRoutines);
    void Compact();
    void CopyTree(const GameObject* src, GameObject* dst, std::map<const Object*, Object*>& map,
                  std::vector<std::pair<const Component*, Component*>>& pairs);

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null once removed
    size_t objectCount_ = 0;
    ComponentList components_{Component::kAll};
    // The components of each type searched for so far (FindObjectsOfType), in creation order:
    // made on the first search, then extended as components come and shortened as they go.
    // One taken out leaves a hole (nullptr) until the frame's end, found by its attach order:
    // the lists hold thousands, and searching one for every destroyed component cost a frame.
    struct TypeIndex {
        bool (*is)(const Component*) = nullptr;
        bool stale = true;
        size_t firstHole = kNoHole;
        std::vector<Component*> items;
        std::vector<uint64_t> orders;  // attach order of each item (holes keep theirs)
        void Add(Component* c);
        void Remove(const Component* c);
        void Compact();
    };
    mutable std::vector<TypeIndex> typeIndex_;  // by TypeSlot
    static size_t NextTypeSlot();
    template <class T>
    static size_t TypeSlot() {
        static const size_t slot = NextTypeSlot();
        return slot;
    }
    template <class T>
    const std::vector<Component*>& ComponentsOfType() const {
        const size_t slot = TypeSlot<T>();
        if (slot >= typeIndex_.size()) typeIndex_.resize(slot + 1);
        TypeIndex& index = typeIndex_[slot];
        if (index.stale) {
            index.is = &IsA<T>;
            index.stale = false;
            index.items.clear();
            index.orders.clear();
            index.firstHole = kNoHole;
            for (Component* c : components_.items())
                if (c && IsA<T>(c)) index.Add(c);
        }
        return index.items;
    }
    // Only the components whose type implements the call.
    ComponentList updates_{Component::kUpdate};
    ComponentList lateUpdates_{Component::kLateUpdate};
    ComponentList fixedUpdates_{Component::kFixedUpdate};
    uint64_t nextAttachOrder_ = 1;
    // Components that became live and wait for Start, and the start pass under way (in
    // attach order, from `passCursor_` on).
    std::vector<StartEntry> startQueue_;
    std::vector<StartEntry> startPass_;
    size_t passCursor_ = 0;
    uint64_t passLimit_ = 0;  // components attached before the pass began are below this
    bool inStartPass_ = false;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, WorldSystem*> systemIndex_;
    Scheduler scheduler_{time};
    // With each object's life token: an entry whose object went another way (with its
    // parent, or by DestroyImmediate) is skipped, even if new memory took its address.
    std::vector<std::pair<Object*, std::weak_ptr<char>>> destroyQueue_;
    int hold_ = 0;
    int bulkRemoval_ = 0;
    bool inStep_ = false;
    size_t firstObjectHole_ = kNoHole;  // objects_ before it have no holes
};

// Shorthands through World::Current().
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current()->FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current()->FindObjectOfType<T>(includeInactive);
}
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
void Destroy(GameObject* go, float delay = 0.f);
void Destroy(Component* c);

}  // namespace engine
