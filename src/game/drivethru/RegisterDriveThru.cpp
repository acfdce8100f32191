/*
 * Binds each drive-thru component class to a text name in the engine's shared registry, one call
 * per class; the template argument picks the class and the string is the name it goes by.
 */
#include "game/drivethru/RegisterDriveThru.h"

#include "engine/core/ComponentRegistry.h"
#include "game/drivethru/DriveCarCounterController.h"
#include "game/drivethru/LaneTriggers.h"
#include "game/drivethru/PackagePick.h"
#include "game/drivethru/PackageTableController.h"

namespace game {

void RegisterDriveThruComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<PackageTableController>("PackageTableController");
    r.Register<PackagePick>("PackagePick");
    r.Register<DriveCarCounterController>("DriveCarCounterController");
    r.Register<CarStopTrigger>("CarStopTrigger");
    r.Register<ChangeCarForward>("ChangeCarForward");
    r.Register<CarEndTrigger>("CarEndTrigger");
}

}  // namespace game
