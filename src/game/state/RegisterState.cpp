/*
 * Enters the four game-state component types into the shared registry, each under a string equal
 * to its class name, which must keep matching the scenes that use it.
 */
#include "game/state/RegisterState.h"

#include "engine/core/ComponentRegistry.h"
#include "game/state/GameManager.h"
#include "game/state/PlayerAndStaffLevelManager.h"
#include "game/state/SpeedUp.h"
#include "game/state/ValueTemplate.h"

namespace game {

void RegisterStateComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<GameManager>("GameManager");
    r.Register<ValueTemplate>("ValueTemplate");
    r.Register<PlayerAndStaffLevelManager>("PlayerAndStaffLevelManager");
    r.Register<SpeedUp>("SpeedUp");
}

}  // namespace game
