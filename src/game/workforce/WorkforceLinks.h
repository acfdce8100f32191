#pragma once
// What the staff need of classes above them (see game/common/Presence.h).
//
// IRobotTargets — implemented by CleanerController (the cleaning robot), registered with
//   Presence<IRobotTargets>::Set(this). The registry tells it that the work at a table is
//   over, so a robot heading there turns to the next table.
//     ResetTarget(point)
//
// IDriveThruWindow — where a staff member takes a load of packages whose work point was
//   withdrawn while it still held them (see StaffController::SetSleep); trash goes to the
//   trash box and food to the counter (ICounterPoint). The drive-thru window registers
//   with Presence<IDriveThruWindow>::Set(this) when it becomes its scene's window; its
//   AiTarget() is its `aiTarget`.
#include "engine/core/Transform.h"
#include "game/common/Presence.h"
#include "game/kitchen/KitchenLinks.h"

namespace game {

class IRobotTargets {
public:
    virtual ~IRobotTargets() = default;
    virtual void ResetTarget(engine::Transform* point) = 0;
};

class IDriveThruWindow : public IWorkPoint {};

}  // namespace game
