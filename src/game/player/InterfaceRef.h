#pragma once
// A safe reference to a component seen through one of its interfaces: reads as null once
// the component is destroyed. Used for the links to stations and managers that live in
// other folders and may be missing from a scene.
#include "engine/core/Component.h"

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
