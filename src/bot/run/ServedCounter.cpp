/*
 * Compares the sorted ids of seated customers with those of the last look and counts the new ones.
 */
#include "bot/run/ServedCounter.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/dining/CostumerController.h"

namespace bot {

void ServedCounter::Observe(engine::World& world, double now) {
    now_.clear();
    for (game::CostumerController* c : world.FindObjectsOfType<game::CostumerController>())
        if (c->seat) now_.push_back(c->gameObject()->InstanceId());
    // Sorted because the next look runs its binary search over this list.
    std::sort(now_.begin(), now_.end());
    for (int id : now_)
        if (!std::binary_search(seated_.begin(), seated_.end(), id)) ++count_;
    seated_.swap(now_);
    if (firstAt_ < 0 && count_ > 0) firstAt_ = now;
}

}  // namespace bot
