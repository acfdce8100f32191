#pragma once
// What the staff need of classes that live elsewhere or do not exist yet.
//
// IRobotTargets — implemented by CleanerController (the cleaning robot), which registers
//   with Presence<IRobotTargets>::Set(this) when it is created. The registry tells it that
//   the work at a table is over, so a robot heading there turns to the next table.
//     ResetTarget(point)
//
// StaffDeliveries — where a staff member takes a load whose work point was withdrawn
//   while it still held items taken there (see StaffController::SetSleep): trash goes to
//   the trash box, food to the counter (both found by their own statics), packages to the
//   drive-thru window, which calls StaffDeliveries::SetDriveThru(this) when it becomes its
//   scene's window (it implements IWorkPoint: its `aiTarget`).
#include "engine/core/Transform.h"
#include "game/kitchen/StationLinks.h"
#include "game/player/InterfaceRef.h"
#include "game/state/StateHooks.h"

namespace game {

class IRobotTargets {
public:
    virtual ~IRobotTargets() = default;
    virtual void ResetTarget(engine::Transform* point) = 0;

    static IRobotTargets* Get() { return Presence<IRobotTargets>::Get(); }
};

struct StaffDeliveries {
    // nullptr while the scene has no drive-thru window.
    static IWorkPoint* DriveThru() { return DriveThruSlot().get(); }
    template <class C>
    static void SetDriveThru(C* c) { DriveThruSlot().Set(c); }

private:
    static InterfaceRef<IWorkPoint>& DriveThruSlot() {
        static InterfaceRef<IWorkPoint> s;
        return s;
    }
};

}  // namespace game
