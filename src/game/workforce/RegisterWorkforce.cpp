#include "game/workforce/RegisterWorkforce.h"

#include "engine/core/ComponentRegistry.h"
#include "game/workforce/StaffController.h"
#include "game/workforce/StaffManager.h"

namespace game {

void RegisterWorkforceComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<StaffManager>("StaffManager");
    r.Register<StaffController>("StaffController");
}

}  // namespace game
