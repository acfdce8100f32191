/*
 * Holds an object's components in the order they were attached and answers typed lookups on the
 * object itself, up its parents or down its children. AddComponent builds the component and
 * records which frame calls its type implements; AttachComponent then takes ownership and tells
 * the world. The templates at the end need the complete GameObject: Component's lookups forward to
 * the ones here, and reference slots use them to find the component to point at.
 */
#pragma once
// An object in the world: name, tag, active flag, a transform and ordered components.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/ComponentBase.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeNames.h"

namespace engine {

class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    World& world() const { return *world_; }
    Transform* transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(const std::string& t) const { return tag == t; }

    // The scene this object belongs to (0 while no scene is loaded); see SceneManager.
    int sceneId = 0;
    bool dontDestroyOnLoad = false;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // Must come before AttachComponent, which merges this mask into the object's and sees only
        // a plain Component, no longer knowing T.
        raw->frameCalls_ = FrameCallsOf<T>();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        // The component attached first wins; later matches are reached only through GetComponents.
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts at this object, so its own component wins over a parent's. Inactive objects are
        // searched too.
        for (Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object hides its whole subtree, even from a search that began higher up.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* c = GetComponent<T>()) return c;
        // Depth first: a match deep under the first child is found before one on the second child
        // itself.
        for (Transform* child : transform_->children())
            if (auto* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether any component of this object implements the call (enabled or not): lets the
    // physics system skip objects with many components and no listener in one test.
    bool AnyHandles(FrameCall call) const { return (frameCalls_ & call) != 0; }

private:
    friend class World;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // The same cut as in GetComponentInChildren. The results share one vector, each object's
        // components coming before those of its children.
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    size_t slot_ = 0;  // place in the world's object list
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    uint8_t frameCalls_ = 0;  // the union of its components' calls, kept as they come and go
    // Needed after a removal, because a union can't be undone bit by bit: with masks 1 and 3 the
    // union is 3, and taking the second away must leave 1.
    void RecountFrameCalls();
};

template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

// Reference slots need the full GameObject.
template <class T>
bool RefSlotOf<T>::AssignFrom(GameObject* go) {
    // Assigning null clears the reference and counts as success.
    if (!go) { ref_.Reset(); return true; }
    if constexpr (std::is_same_v<T, GameObject>) {
        ref_.Reset(go);
        return true;
    } else if constexpr (std::is_same_v<T, Transform>) {
        ref_.Reset(go->transform());
        return true;
    } else {
        T* c = go->GetComponent<T>();
        // The object lacks the wanted component: the slot keeps its present target and the caller
        // learns of it through false.
        if (!c) return false;
        ref_.Reset(c);
        return true;
    }
}

template <class T>
GameObject* RefSlotOf<T>::TargetObject() const {
    // Reads as null once the target is destroyed, so a stale slot reports no object.
    T* t = ref_.get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) return t;
    else return t->gameObject();
}

template <class T>
const char* RefSlotOf<T>::TargetKind() const {
    if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
    else if constexpr (std::is_same_v<T, Transform>) return "Transform";
    else {
        // Static for each T, so the name is built once and the returned pointer outlives the call.
        static const std::string name = ReadableTypeName(typeid(T));
        return name.c_str();
    }
}

}  // namespace engine
