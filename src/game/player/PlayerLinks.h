#pragma once
// What the carry stack needs of the staff (see game/common/Presence.h).
//
// IStaffMember — implemented by StaffController, the component on every object tagged
//   "Worker". The carry stack and the stations find it on the staff member's object with
//   GetComponent<IStaffMember>().
//     CanCarry()/SetCanCarry(b): the `canCarry` flag (arrived at its point; stations serve
//       it only while it is set).
//     SetSleep(): the current piece of work is over (called when its stack becomes empty).
//     SetNav(point): walk to `point` (clears `canCarry`).
#include "engine/core/Transform.h"
#include "game/common/Presence.h"

namespace game {

class IStaffMember {
public:
    virtual ~IStaffMember() = default;
    virtual bool CanCarry() const = 0;
    virtual void SetCanCarry(bool canCarry) = 0;
    virtual void SetSleep() = 0;
    virtual void SetNav(engine::Transform* point) = 0;
};

}  // namespace game
