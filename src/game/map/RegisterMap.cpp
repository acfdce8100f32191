/*
 * Binds each map component class to a string key; the keys are separate literals, so renaming a
 * class leaves its key unchanged.
 */
#include "game/map/RegisterMap.h"

#include "engine/core/ComponentRegistry.h"
#include "game/map/Level.h"
#include "game/map/MapDoorAniControl.h"
#include "game/map/MapUIManager.h"

namespace game {

void RegisterMapComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<MapUIManager>("MapUIManager");
    r.Register<Level>("Level");
    r.Register<MapDoorAniControl>("MapDoorAniControl");
}

}  // namespace game
