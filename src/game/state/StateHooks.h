#pragma once
// What GameManager needs from the stations, the HUD, the stage manager, the player, the
// staff and the interstitial countdown, as small interfaces. Those classes implement them
// and GameManager tests for their presence, so a scene without one of them still starts.
//
//  - Stage nodes: derive from IStageNodeState; GameManager finds the active ones with
//    FindObjectsOfType<IStageNodeState>() (scene search order = creation order).
//  - The others register themselves with Presence<I>::Set(this) when their component is
//    created (Awake) and are found with Presence<I>::Get(), which reads null once the
//    registered component is destroyed.
//
//     class UIManager : public engine::Component, public game::IHud {
//         void Awake() override { instance = this; game::Presence<game::IHud>::Set(this); }
//         ...
//     };
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/state/StageType.h"

namespace game {

// One registered implementation of interface I, held by a safe reference to the
// component that implements it.
template <class I>
class Presence {
public:
    template <class C>
    static void Set(C* self) {
        static_assert(std::is_base_of_v<engine::Component, C> && std::is_base_of_v<I, C>,
                      "register a component that implements the interface");
        owner_.Reset(self);
        impl_ = self;
    }
    // Forgets `self` if it is the registered one (a later registration wins otherwise).
    static void Clear(const engine::Component* self) {
        if (owner_.get() == self) {
            owner_.Reset();
            impl_ = nullptr;
        }
    }
    static I* Get() { return owner_ ? impl_ : nullptr; }

private:
    inline static engine::Ref<engine::Component> owner_;
    inline static I* impl_ = nullptr;
};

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

// PlayerController: speed and capacity from the upgrade levels just read.
class IPlayerLevelHook {
public:
    virtual ~IPlayerLevelHook() = default;
    virtual void UpdatePlayerLevel() = 0;
};

// StaffManager: spawns the hired staff.
class IStaffStartHook {
public:
    virtual ~IStaffStartHook() = default;
    virtual void StartGame() = 0;
};

// CountDownManger (interstitial countdown, kept across scenes): restarts its clock.
class ICountDownHook {
public:
    virtual ~ICountDownHook() = default;
    virtual void ReSetTime() = 0;
};

}  // namespace game
