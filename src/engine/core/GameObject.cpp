/*
 * Keeps an object's active flag and component list in step with its world, which hears of each
 * real change.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}
GameObject::~GameObject() = default;

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    world_->RefreshActive(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // Merged before the world is told, so AnyHandles already counts the new component inside
    // OnComponentAttached.
    frameCalls_ |= raw->frameCalls_;
    world_->OnComponentAttached(raw);
    return raw;
}

void GameObject::RecountFrameCalls() {
    frameCalls_ = 0;
    for (auto& c : components_) frameCalls_ |= c->frameCalls_;
}

}  // namespace engine
