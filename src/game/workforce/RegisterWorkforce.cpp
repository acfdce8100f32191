/*
 * Enters the staff and robot components in the engine's registry, each under a string equal to its
 * class name.
 */
#include "game/workforce/RegisterWorkforce.h"

#include "engine/core/ComponentRegistry.h"
#include "game/workforce/CleanerController.h"
#include "game/workforce/CleanerNode.h"
#include "game/workforce/StaffController.h"
#include "game/workforce/StaffManager.h"
#include "game/workforce/UnlockRobotNode.h"

namespace game {

void RegisterWorkforceComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    // Scenes refer to a component by this string, so renaming a class must leave the string as it
    // is.
    r.Register<StaffManager>("StaffManager");
    r.Register<StaffController>("StaffController");
    r.Register<CleanerController>("CleanerController");
    r.Register<CleanerNode>("CleanerNode");
    r.Register<CleanerTrigger>("CleanerTrigger");
    r.Register<UnlockRobotNode>("UnlockRobotNode");
}

}  // namespace game
