/*
 * Ties the component names used in scenes to this folder's classes; a name must match the one in
 * the scene data, so renaming a class must leave its string here unchanged.
 */
#include "game/stations/RegisterStations.h"

#include "engine/core/ComponentRegistry.h"
#include "game/stations/Area.h"
#include "game/stations/MoneyArea.h"
#include "game/stations/MoneyFollowPlayer.h"
#include "game/stations/StageManager.h"
#include "game/stations/StageNode.h"

namespace game {

void RegisterStationsComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<StageNode>("StageNode");
    r.Register<Area>("Area");
    r.Register<StageManager>("StageManager");
    r.Register<StartShowAreaAds>("StartShowAreaAds");
    r.Register<MoneyArea>("MoneyArea");
    r.Register<MoneyFollowPlayer>("MoneyFollowPlayer");
}

}  // namespace game
