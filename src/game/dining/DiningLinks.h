#pragma once
// What the dining room needs of classes above it that may be missing from a scene (see
// game/common/Presence.h). Each implementation registers with Presence<I>::Set(this) when
// its component is created (and Presence<I>::Clear(this) when destroyed); the dining room
// finds it with Presence<I>::Get() and skips the step while it is absent.
//
// IStaffTargets — implemented by StaffManager (next to IStaffRegistry of
//   game/state/StateLinks.h, which offers work with AddAITarget). The three ways the
//   work at a point ends:
//     RemoveTarget(point): the player did it; a staff member sent there is stopped and
//       the robot is told to look elsewhere.
//     RemoveTargetDontStop(point): the staff member sent there did it and walks on.
//     CleanerRemoveTarget(point): the robot did it; a staff member sent there is stopped.
//
// ICleanerRobot — implemented by CleanerController (the cleaning robot, tag "Robot").
//     CanCarry(): it stands at a table, ready to clean.
//     Clean(stack): takes one piece of trash off `stack`.
//     FinishWork(): the table is clean; look for the next one.
//
// IBigEater — implemented by BigStomachKing. Registered as the scene's one big eater;
//   the counter and the tables also recognise it on an object with FindOn<IBigEater>(go).
//     SetNavagent(target): walk to `target` (its place in the counter line).
//     MoveForward(v): one place up the line (destination minus `v`).
//     MoveToTable(chair): walk to the chair of the table reserved for it.
//     Leave(): its meal is over; get up and walk out.
//     CleanPeople(): end it and remove it (also when the line has to be repaired).
//
// ISpecialOrders — implemented by SpecialOrderController (the special-order scheduler).
//     IsCreatBigStomachKing() / SetCreatBigStomachKing(b): the flag `isCreatBigStomachKing`
//       (a big eater is due as the counter's next new customer).
//     SpecialCustomer(creatPos): makes the customer of the current kind at `creatPos`
//       and returns it.
//
// ICameraShowcase — implemented by BeginnersGuide.
//     MoveCameraSoon(target): the camera showcase of a new sight (the first VIP).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/player/ItemStack.h"
#include "game/common/Presence.h"

namespace game {

class IStaffTargets {
public:
    virtual ~IStaffTargets() = default;
    virtual void RemoveTarget(engine::Transform* point) = 0;
    virtual void RemoveTargetDontStop(engine::Transform* point) = 0;
    virtual void CleanerRemoveTarget(engine::Transform* point) = 0;
};

class ICleanerRobot {
public:
    virtual ~ICleanerRobot() = default;
    virtual bool CanCarry() const = 0;
    virtual void Clean(ItemStack& trash) = 0;
    virtual void FinishWork() = 0;
};

class IBigEater {
public:
    virtual ~IBigEater() = default;
    virtual void SetNavagent(const engine::Vector3& target) = 0;
    virtual void MoveForward(const engine::Vector3& direction) = 0;
    virtual void MoveToTable(engine::Transform* chair) = 0;
    virtual void Leave() = 0;
    virtual void CleanPeople() = 0;
};

class ISpecialOrders {
public:
    virtual ~ISpecialOrders() = default;
    virtual bool IsCreatBigStomachKing() const = 0;
    virtual void SetCreatBigStomachKing(bool due) = 0;
    virtual engine::GameObject* SpecialCustomer(engine::Transform* creatPos) = 0;
};

class ICameraShowcase {
public:
    virtual ~ICameraShowcase() = default;
    virtual void MoveCameraSoon(engine::GameObject* target) = 0;
};

}  // namespace game
