#pragma once
// A component: behaviour attached to a GameObject, driven by the world's frame loop.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class World;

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
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Scene-settable fields; see Describe.h.
    virtual void Describe(Describer& /*d*/) {}
    // The registered type name ("CounterController"), or the C++ name if unregistered.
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

    bool IsAwake() const { return awoken_; }
    bool IsStarted() const { return started_; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;      // OnEnable has run and OnDisable has not
    bool started_ = false;
    bool isTransform_ = false;
};

}  // namespace engine

// Reference fields of any describable type need the full GameObject (RefSlotOf's bodies):
// Transform.h brings it in once Transform is complete.
#include "engine/core/Transform.h"
