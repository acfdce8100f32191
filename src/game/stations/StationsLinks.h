#pragma once
// What the stations need of the folders above them (see game/common/Presence.h).
//
// INodeBase — a station that its stage node levels up (machines, counter, packing table,
//   drive-thru window). The node calls LevelUp with its level when the station registers
//   and after every purchase; a repeated level is a plain re-application.
//
// ITableSeats — implemented by the dining tables; the stage manager finds every active
//   component that does, in scene order, to seat customers.
//
// ISpecialSeats — implemented by SpecialCoustomerData (the special customers' shared data),
//   registered with Presence<ISpecialSeats>::Set(this).
//     SetBigKingPos(chair): remember the chair reserved for the big eater (`bigKingPos`).
//   StageManager::GetSpeicalCostumerChair stores every chair it reserves there.
//
// IGuideHold — implemented by BeginnersGuide, registered with Presence<IGuideHold>::Set.
//     StopCarryItem(): its `stopCarryItem` flag (a camera tour is under way; the burger
//     machine and the package pick-up give the player nothing meanwhile).
//   The free-level offer of the stage manager runs only in scenes that have a guide.
#include "engine/core/Transform.h"
#include "game/common/Presence.h"

namespace game {

class INodeBase {
public:
    virtual ~INodeBase() = default;
    virtual void LevelUp(int i) = 0;
};

class ITableSeats {
public:
    virtual ~ITableSeats() = default;
    // The table still has chairs to hand out and is clean.
    virtual bool IsAvailable() const = 0;
    virtual void SetAvailable(bool available) = 0;
    // Chairs handed out so far.
    virtual int CustomerNum() const = 0;
    // Hands out the next seat point, in order; the table marks itself unavailable when
    // its last chair is taken. Null when the table has no seat points.
    virtual engine::Transform* GetChair() = 0;
    // Trash items lying on the table.
    virtual int TrashCount() const = 0;
};

class ISpecialSeats {
public:
    virtual ~ISpecialSeats() = default;
    virtual void SetBigKingPos(engine::Transform* chair) = 0;
};

class IGuideHold {
public:
    virtual ~IGuideHold() = default;
    virtual bool StopCarryItem() const = 0;
};

}  // namespace game
