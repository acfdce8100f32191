#include "bot/run/ServedCounter.h"

#include "engine/core/World.h"
#include "game/dining/CostumerController.h"

namespace bot {

void ServedCounter::Observe(engine::World& world, double now) {
    for (game::CostumerController* c : world.FindObjectsOfType<game::CostumerController>())
        if (c->seat) seen_.insert(c->gameObject()->InstanceId());
    if (firstAt_ < 0 && !seen_.empty()) firstAt_ = now;
}

}  // namespace bot
