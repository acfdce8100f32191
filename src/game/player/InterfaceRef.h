#pragma once
// A safe reference to a component seen through one of its interfaces: reads as null once
// the component is destroyed. Used for the links to stations and managers that live in
// other folders and may be missing from a scene.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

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

}  // namespace game
