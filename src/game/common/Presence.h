#pragma once
// How one subsystem of the game finds another that a scene may lack.
//
// A folder that needs something from a folder above it names that need as a small
// interface in its own `<Folder>Links.h`. The component that provides it derives from the
// interface and registers when it is created:
//
//     void Awake() override { instance = this; game::Presence<game::IHud>::Set(this); }
//     void OnDestroy() override { game::Presence<game::IHud>::Clear(this); }
//
// and the user asks `Presence<IHud>::Get()`, which is null while nothing is registered and
// again as soon as the registered component is destroyed, so the step that needs it is
// skipped. The managers keep their `instance` statics; a folder names a manager's class
// directly only when the class lives in that folder or in one beneath it. The folders, from
// the bottom: common, state, ui, stations, player, kitchen, dining, workforce, drivethru,
// specials, ads, map, guide, registry (tests/structure keeps the includes that way).
//
// `InterfaceRef<I>` is the same safe reference for one particular component (a station's
// link to another station, a stack's owner); `FindOn<I>(go)` finds I among the components
// of one object.
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

// A safe reference to a component seen through one of its interfaces: reads as null once
// the component is destroyed.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    // `c` is a component that implements I (or nullptr).
    template <class C>
    InterfaceRef(C* c) { Set(c); }
    template <class C>
    void Set(C* c) {
        ref_.Reset(c);
        iface_ = c;
    }
    // Points at `c` when it implements I, else clears.
    void SetDynamic(engine::Component* c) {
        iface_ = dynamic_cast<I*>(c);
        if (iface_) ref_.Reset(c);
        else ref_.Reset();
    }
    // The first component on `go` that implements I (cleared when none does).
    void FindOn(const engine::GameObject* go) {
        Clear();
        if (!go) return;
        for (auto& c : go->components())
            if (dynamic_cast<I*>(c.get())) {
                SetDynamic(c.get());
                return;
            }
    }
    void Clear() {
        ref_.Reset();
        iface_ = nullptr;
    }
    I* get() const { return ref_ ? iface_ : nullptr; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when this points at exactly that component.
    bool Is(const engine::Component* c) const { return c && ref_.get() == c; }

private:
    engine::Ref<engine::Component> ref_;
    I* iface_ = nullptr;
};

// The one registered provider of interface I in the running scene.
template <class I>
class Presence {
public:
    template <class C>
    static void Set(C* self) {
        static_assert(std::is_base_of_v<engine::Component, C> && std::is_base_of_v<I, C>,
                      "register a component that implements the interface");
        slot_.Set(self);
    }
    // Forgets `self` if it is the registered one (a later registration wins otherwise).
    static void Clear(const engine::Component* self) {
        if (slot_.Is(self)) slot_.Clear();
    }
    static I* Get() { return slot_.get(); }

private:
    inline static InterfaceRef<I> slot_;
};

// The first component of `go` that implements I, or nullptr (also for a null `go`).
template <class I>
I* FindOn(const engine::GameObject* go) {
    if (!go) return nullptr;
    for (auto& c : go->components())
        if (auto* found = dynamic_cast<I*>(c.get())) return found;
    return nullptr;
}

}  // namespace game
