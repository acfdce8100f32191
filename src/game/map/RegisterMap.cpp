/*
 * Ties the component types of the map and restaurant scenes to the string names they are
 * registered under in the engine's shared ComponentRegistry.
 */
#include "game/map/RegisterMap.h"

#include "engine/core/ComponentRegistry.h"
#include "game/map/Level.h"
#include "game/map/MapDoorAniControl.h"
#include "game/map/MapUIManager.h"
#include "game/map/Restaurant.h"

namespace game {

void RegisterMapComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<MapUIManager>("MapUIManager");
    r.Register<Level>("Level");
    r.Register<MapDoorAniControl>("MapDoorAniControl");
    r.Register<Restaurant>("Restaurant");
    r.Register<StationAfter>("StationAfter");
}

}  // namespace game
