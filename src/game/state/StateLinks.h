#pragma once
// What the game state needs of the folders above it, as small interfaces (see
// game/common/Presence.h for how they are registered and found).
//
//  - Stage nodes derive from IStageNodeState; GameManager finds the active ones with
//    FindObjectsOfType<IStageNodeState>() (scene search order = creation order).
//  - IHud (UIManager), IStageManagerHook (StageManager), IPlayerLevelHook
//    (PlayerController), IStaffStartHook and IStaffRegistry (StaffManager) and
//    ICountDownHook (CountDownManger) register with Presence<I>::Set(this).
//
// IStaffRegistry is named here because the head-count upgrade hires through it; the
// machines, the counter and the tables offer their work through the same interface.
#include "engine/core/Transform.h"
#include "game/common/Presence.h"
#include "game/state/StageType.h"

namespace game {

// A station slot of the restaurant (StageNode).
class IStageNodeState {
public:
    virtual ~IStageNodeState() = default;
    virtual StageType GetStageType() const = 0;
    virtual int GetCurrentLevel() const = 0;
    virtual int GetSpentMoney() const = 0;
    // Puts the node at `level` with `money` already paid towards the next level.
    virtual void Init(int level, int money) = 0;
    // Shows the unlock pads whose predecessors are now unlocked.
    virtual void RefreshArea() = 0;
};

// The head-up display (UIManager).
class IHud {
public:
    virtual ~IHud() = default;
    virtual void ChangeMoney() = 0;    // redraw the money
    virtual void ProgressValue() = 0;  // redraw the unlock progress
    // lockNumber: stations of this restaurant at level 1 or more.
    virtual int GetLockNumber() const = 0;
    virtual void SetLockNumber(int n) = 0;
};

// StageManager: relists the dining tables after the stations got their levels.
class IStageManagerHook {
public:
    virtual ~IStageManagerHook() = default;
    virtual void UpdateTableList() = 0;
};

// PlayerController: speed and capacity from the upgrade levels.
class IPlayerLevelHook {
public:
    virtual ~IPlayerLevelHook() = default;
    virtual void UpdatePlayerLevel() = 0;  // both, after the save file was read
    virtual void UpdatePlayerSpeed() = 0;
    virtual void UpdatePlayerCapacity() = 0;
};

// StaffManager: spawns the hired staff.
class IStaffStartHook {
public:
    virtual ~IStaffStartHook() = default;
    virtual void StartGame() = 0;
};

// StaffManager, the registry of open work.
//   AddAITarget(point): offer a work point to the staff.
//   Create(): hire one more staff member (after the head-count upgrade).
class IStaffRegistry {
public:
    virtual ~IStaffRegistry() = default;
    virtual void AddAITarget(engine::Transform* point) = 0;
    virtual void Create() = 0;
};

// CountDownManger (interstitial countdown, kept across scenes): restarts its clock.
class ICountDownHook {
public:
    virtual ~ICountDownHook() = default;
    virtual void ReSetTime() = 0;
};

}  // namespace game
