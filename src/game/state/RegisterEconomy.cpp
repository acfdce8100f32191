/*
 * Ties three component types to the text names scenes use for them; changing a string here breaks
 * scenes that still carry the old name.
 */
#include "game/state/RegisterEconomy.h"

#include "engine/core/ComponentRegistry.h"
#include "game/state/PlayerAndStaffLevelManager.h"
#include "game/state/SpeedUp.h"
#include "game/state/ValueTemplate.h"

namespace game {

void RegisterEconomyComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<ValueTemplate>("ValueTemplate");
    r.Register<PlayerAndStaffLevelManager>("PlayerAndStaffLevelManager");
    r.Register<SpeedUp>("SpeedUp");
}

}  // namespace game
