#pragma once
// A last-in-first-out pile of item objects: a machine's pile, a counter's pile, the items
// on a carrier's hands. Items are pooled objects, held by safe reference.
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

class ItemStack {
public:
    void Push(engine::GameObject* item) { items_.emplace_back(item); }
    // Removes and returns the top item; nullptr when empty.
    engine::GameObject* Pop() {
        if (items_.empty()) return nullptr;
        engine::GameObject* top = items_.back().get();
        items_.pop_back();
        return top;
    }
    engine::GameObject* Peek() const { return items_.empty() ? nullptr : items_.back().get(); }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    void Clear() { items_.clear(); }
    // Item at height k from the bottom.
    engine::GameObject* At(int k) const { return items_[static_cast<size_t>(k)].get(); }

private:
    std::vector<engine::Ref<engine::GameObject>> items_;
};

}  // namespace game
