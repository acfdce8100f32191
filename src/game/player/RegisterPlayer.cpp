/*
 * Ties each component class of the player folder to its scene name in the shared
 * ComponentRegistry. A component added to the folder needs its own line here before it can be
 * found by name.
 */
#include "game/player/RegisterPlayer.h"

#include "engine/core/ComponentRegistry.h"
#include "game/player/CameraFollow.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/CarryItemPanel.h"
#include "game/player/CarryMax.h"
#include "game/player/PlayerController.h"

namespace game {

void RegisterPlayerComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<CarryItemCtrl>("CarryItemCtrl");
    r.Register<CarryMax>("CarryMax");
    r.Register<PlayerController>("PlayerController");
    r.Register<CameraFollow>("CameraFollow");
    r.Register<CarryItemPanel>("CarryItemPanel");
}

}  // namespace game
