#pragma once
// A component: behaviour attached to a GameObject, driven by the world's frame loop.
// This is the class alone; code that writes components includes Component.h, which brings
// Transform and GameObject with it (the headers go ComponentBase <- Transform <- GameObject
// <- Component, with no way back).
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class World;

// The per-frame calls and trigger callbacks a component type implements; the world and the
// physics system call only those (see FrameCallsOf below).
enum FrameCall : uint8_t {
    kCallsUpdate = 1,
    kCallsLateUpdate = 2,
    kCallsFixedUpdate = 4,
    kCallsTriggerEnter = 8,
    kCallsTriggerStay = 16,
    kCallsTriggerExit = 32,
    kCallsAll = 63,
};

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    World& world() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    // Own switch. Turning it off calls OnDisable and stops Update; routines go on.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    // Lifecycle (see docs/architecture.md for the order).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The object pool's two calls (see engine/pool/Recycle.h). OnDespawn: the object goes back
    // to the pool; the component puts its running state back to what a new copy starts with
    // and lets go of what it holds (items, seats, registrations). OnSpawn: the pool hands the
    // object out again, in place of the Awake a new copy would get.
    virtual void OnDespawn() {}
    virtual void OnSpawn() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Scene-settable fields; see Describe.h.
    virtual void Describe(Describer& /*d*/) {}
    // The registered type name ("CounterController"), or the readable C++ name if unregistered.
    std::string TypeName() const;

    // Timed calls, cancellable by name. They run in scaled time and stop with the component.
    void Invoke(const std::string& method, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& method, float delay, float period, std::function<void()> fn);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

    // Routines (see Routine.h).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    bool IsRunning(RoutineHandle handle) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Whether this component's type implements the call (unknown types: every call).
    bool Handles(FrameCall call) const { return (frameCalls_ & call) != 0; }

    bool IsAwake() const { return awoken_; }
    bool IsStarted() const { return started_; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    friend class ComponentRegistry;
    // The world's lists this component is in; see World::ComponentList.
    enum List { kAll, kUpdate, kLateUpdate, kFixedUpdate, kListCount };
    GameObject* gameObject_ = nullptr;
    int slot_[kListCount] = {-1, -1, -1, -1};
    uint64_t attachOrder_ = 0;  // rises with each component attached to the world
    uint8_t frameCalls_ = kCallsAll;  // what a type made without FrameCallsOf gets
    bool startQueued_ = false;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;      // OnEnable has run and OnDisable has not
    bool started_ = false;
    bool isTransform_ = false;
};

// Which of the per-frame calls and trigger callbacks a type (or a base between it and
// Component) overrides, found when the type is added or registered.
template <class T>
constexpr uint8_t FrameCallsOf() {
    uint8_t calls = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) calls |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) calls |= kCallsLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) calls |= kCallsFixedUpdate;
    using TriggerCall = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerCall>) calls |= kCallsTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerCall>) calls |= kCallsTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), TriggerCall>) calls |= kCallsTriggerExit;
    return calls;
}

// The same answer as `dynamic_cast<T*>(c) != nullptr`, remembered per concrete type (and
// thread), so a search over every component of a world does a hash lookup per component
// instead of walking the class hierarchy by name. A world that outlives main (a static
// one) still asks after the thread's own objects are gone: it is answered without the
// cache then.
template <class T>
bool IsA(const Component* c) {
    if (!c) return false;
    if constexpr (std::is_base_of_v<T, Component>) {
        return true;
    } else {
        struct Cache {
            std::unordered_map<const std::type_info*, bool> known;
            ~Cache() { Gone() = true; }
            // A plain flag has no destructor: it can be read until the thread ends.
            static bool& Gone() {
                thread_local bool gone = false;
                return gone;
            }
        };
        if (Cache::Gone()) return dynamic_cast<const T*>(c) != nullptr;
        thread_local Cache cache;
        const std::type_info* type = &typeid(*c);
        auto it = cache.known.find(type);
        if (it == cache.known.end()) it = cache.known.emplace(type, dynamic_cast<const T*>(c) != nullptr).first;
        return it->second;
    }
}

// dynamic_cast<T*>(c), asking IsA first.
template <class T>
T* As(Component* c) {
    return IsA<T>(c) ? dynamic_cast<T*>(c) : nullptr;
}

}  // namespace engine
