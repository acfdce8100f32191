#pragma once
// What the HUD needs from pieces of the game above it (the boost pads, the offline-earnings
// popup, the time collected away, the loading door, the player, the cleaning robot and its
// station, and the special orders: their scheduler, its customer and its watchdog), as
// small interfaces (see game/common/Presence.h). The special-order interfaces live here and
// not in specials/SpecialsLinks.h because a need is named by the folder that has it: the
// HUD's delivery panels end an order, and ui/ stands beneath specials/, so it may not
// include that folder (SpecialsLinks.h holds what the special customers need of the
// folders above them).
//
// Each of those components implements its interface and registers with
// Presence<I>::Set(this) when it is created (Clear(this) when destroyed); the HUD finds it
// with Presence<I>::Get() and skips the step while there is none.
//
//     class AdsAreaController : public engine::Component, public game::IBoostPads {
//         void Awake() override { instance = this; game::Presence<game::IBoostPads>::Set(this); }
//         void CanUseAddKey(game::AdAreaType kind) override { canUse.push_back(kind); }
//     };
//
// The one exception is the boost pad whose panel is open: it hands itself to the HUD with
// UIManager::SetAdArea, and the HUD calls Close() on it after the reward.
#include "game/common/Presence.h"

namespace game {

// The three boosts a pad on the floor can offer.
enum class AdAreaType : int { Money = 0, Glove = 1, Shoes = 2 };

// The boost-pad scheduler (AdsAreaController): a kind may be offered again; the schedule
// starts (UnlockAdsArea; a second start does nothing, so the guide and start-up may both
// ask for it).
class IBoostPads {
public:
    virtual ~IBoostPads() = default;
    virtual void CanUseAddKey(AdAreaType kind) = 0;
    virtual void UnlockAdsArea() = 0;
};

// One boost pad (AdArea): hides itself and frees its spot.
class IAdArea {
public:
    virtual ~IAdArea() = default;
    virtual void Close() = 0;
};

// The timed boosts (RewardAdsManager): shoes and gloves on the player, the speed factor
// and the carrying bonus. Its On... calls start the HUD's badge in turn.
class IRewardBoosts {
public:
    virtual ~IRewardBoosts() = default;
    virtual void OnRewardPlayerMoveSpeed() = 0;
    virtual void OffRewardPlayerMoveSpeed() = 0;
    virtual void OnRewardPlayerCapacity() = 0;
    virtual void OffRewardPlayerCapacity() = 0;
};

// The offline-earnings popup (OffLineRewardUI): opens with the amount waiting.
class IOffLineRewardUI {
public:
    virtual ~IOffLineRewardUI() = default;
    virtual void Init() = 0;
};

// The door on the loading overlay (MapDoorAniControl): when the overlay is shown it plays
// the arrival or the departure, and after the arrival it hides the overlay again.
class ILoadingDoor {
public:
    virtual ~ILoadingDoor() = default;
    // The door has opened: the overlay goes.
    virtual void Closed() = 0;
};

// The cleaning robot (CleanerController): the robot menu's advertisement charges it.
class IRobotCharge {
public:
    virtual ~IRobotCharge() = default;
    virtual void Unlock() = 0;
};

// The robot's station (CleanerNode): shown once its station level is built, together with
// the HUD's robot button.
class IRobotStation {
public:
    virtual ~IRobotStation() = default;
    virtual void Unlock() = 0;
};

// The player (PlayerController): a panel or a camera routine holds it still and lets it go.
class IPlayerHold {
public:
    virtual ~IPlayerHold() = default;
    virtual void SetCanMove(bool canMove) = 0;
};

// The customer of the open special order in this restaurant (SpecialCostumer or
// BigStomachKing), as the delivery panels end its order.
class ISpecialGuest {
public:
    virtual ~ISpecialGuest() = default;
    virtual void PlayAngry() = 0;
    // The order was paid: the special customer walks out happy; the big eater eats.
    virtual void OrderPaid() = 0;
    // The time ran out while it stood at its place; `burgerNum` items had been delivered.
    virtual void OrderTimedOut(int burgerNum) = 0;
};

// The special-order scheduler of this restaurant (SpecialOrderController).
class ISpecialOrderScene {
public:
    virtual ~ISpecialOrderScene() = default;
    // The order panel over the customer's head follows "CanSell".
    virtual void SetHeadTip() = 0;
    // The order's customer stands attached at the order's place in this restaurant.
    virtual bool CustomerAtPlace() const = 0;
    // The special customer below the scheduler, or null.
    virtual ISpecialGuest* SpecialCostumerGuest() = 0;
    // The big eater of this restaurant, or null.
    virtual ISpecialGuest* BigEaterGuest() = 0;
    // For the debug readout.
    virtual bool CanCreat() const = 0;
    virtual bool IsCreat() const = 0;
};

// The watchdog of the special orders (UnLockSpecialOrderStage), for the debug readout.
class ISpecialOrderWatchdog {
public:
    virtual ~ISpecialOrderWatchdog() = default;
    virtual float RecreatTime() const = 0;
};

}  // namespace game
