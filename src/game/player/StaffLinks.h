#pragma once
// What the carry stack and the stations need of the staff, before the staff code exists.
//
// IStaffMember — implemented by StaffController, the component on every object tagged
//   "Worker". The carry stack and the stations find it with GetComponent<IStaffMember>()
//   on the staff member's object.
//     CanCarry()/SetCanCarry(b): the `canCarry` flag (arrived at its point; stations serve
//       it only while it is set).
//     SetSleep(): the current piece of work is over (called when its stack becomes empty).
//     SetNav(point): walk to `point` (clears `canCarry`).
//
// IStaffRegistry — implemented by StaffManager, which registers with
//   Presence<IStaffRegistry>::Set(this) when it is created (and Clear(this) when destroyed).
//   Callers test for presence with IStaffRegistry::Get().
//     AddAITarget(point): offer a work point to the staff.
//     Create(): hire one more staff member (after the head-count upgrade).
#include "engine/core/Transform.h"
#include "game/state/StateHooks.h"

namespace game {

class IStaffMember {
public:
    virtual ~IStaffMember() = default;
    virtual bool CanCarry() const = 0;
    virtual void SetCanCarry(bool canCarry) = 0;
    virtual void SetSleep() = 0;
    virtual void SetNav(engine::Transform* point) = 0;
};

class IStaffRegistry {
public:
    virtual ~IStaffRegistry() = default;
    virtual void AddAITarget(engine::Transform* point) = 0;
    virtual void Create() = 0;

    // The registry of this scene, or nullptr while there is none.
    static IStaffRegistry* Get() { return Presence<IStaffRegistry>::Get(); }
};

}  // namespace game
