#pragma once
// Singleton bases for services that want them. The game's own managers (GameManager,
// UIManager, ...) do not use these: each keeps itself in its static `instance`.
//
//  - SingleMono<T>: a scene component; GetInstance() is the one whose Awake ran last
//    (null before, and again once it is destroyed). A subclass that overrides Awake calls
//    SingleMono<T>::Awake() first.
//  - SingleAutoMono<T>: a scene component made on first use on a new object named after
//    the type, kept across scene loads.
//  - BaseManager<T>: a plain object made on first use and kept for the whole run.
//  - KeepFirst: for a component kept across scenes in its own `instance`, which the next
//    scene brings again: the first copy stays, a later one goes.
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace game {

// "game::AdsDebug" -> "AdsDebug": the registered component name when there is one,
// otherwise the unqualified C++ name.
std::string ShortTypeName(const std::type_info& type);

template <class T>
class SingleMono : public engine::Component {
public:
    static T* GetInstance() { return instance_.get(); }
    void Awake() override { instance_.Reset(static_cast<T*>(this)); }

private:
    inline static engine::Ref<T> instance_;
};

template <class T>
class SingleAutoMono : public engine::Component {
public:
    static T* GetInstance() {
        if (T* t = instance_.get()) return t;
        engine::World* world = engine::World::Current();
        if (!world) return nullptr;
        engine::GameObject* go = world->CreateGameObject(ShortTypeName(typeid(T)));
        engine::SceneManager::DontDestroyOnLoad(go);
        // Known before its Awake runs, so an Awake that asks for it gets this one.
        world->HoldLifecycle();
        T* t = go->AddComponent<T>();
        instance_.Reset(t);
        world->ReleaseLifecycle({go});
        return t;
    }

private:
    inline static engine::Ref<T> instance_;
};

// From Awake: true when `self` is the copy that stays (and now is `instance`). A later copy
// is marked `duplicate` (its other steps then do nothing), switched off and destroyed.
template <class T>
bool KeepFirst(engine::Ref<T>& instance, T* self, bool& duplicate) {
    if (instance && instance.get() != self) {
        duplicate = true;
        self->SetEnabled(false);
        self->world().Destroy(self->gameObject());
        return false;
    }
    instance.Reset(self);
    return true;
}

template <class T>
class BaseManager {
public:
    static T& GetInstance() {
        static T instance;
        return instance;
    }

protected:
    BaseManager() = default;
};

}  // namespace game
