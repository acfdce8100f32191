/*
 * Sets the special orders up once per save and then times them out. While the wait for the next
 * order still runs, each update rearms the countdown; once that wait is over, the countdown runs
 * until the order is dropped.
 */
#include "game/specials/UnLockSpecialOrderStage.h"

#include "engine/core/Time.h"
#include "game/specials/SpecialOrderController.h"
#include "game/specials/SpecialOrderStage.h"
#include "game/state/Prefs.h"
#include "game/ui/SpecialOrderTimes.h"

namespace game {

void UnLockSpecialOrderStage::Awake() {
    Instance = this;
    Presence<ISpecialOrderWatchdog>::Set(this);
    if (Prefs::IsUnLockSpecialOrder() == 0) {
        Prefs::SetIsUnLockSpecialOrder(1);
        SpecialOrderTimes::SetCreatTime(kFirstOrder);
        SpecialOrderTimes::SetDeliveryTime(kDeliveryTime);
        Prefs::SetIsCreat(0);
        Prefs::SetSpecialOrderType(1);
    }
    if (SpecialOrderStage* stage = SpecialOrderStage::instance.get()) stage->Unlock();
}

void UnLockSpecialOrderStage::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
    Presence<ISpecialOrderWatchdog>::Clear(this);
}

void UnLockSpecialOrderStage::Update() {
    if (SpecialOrderTimes::CreatTime() > 0.f) {
        recreatTime = kWatch;
        return;
    }
    recreatTime -= engine::Time::deltaTime();
    if (recreatTime < 0.f) {
        // A fresh 240 s wait sends the next update through the early return above, which rearms
        // the countdown at 780, so one overrun drops one order.
        SpecialOrderTimes::SetCreatTime(kFirstOrder);
        SpecialOrderTimes::SetDeliveryTime(kDeliveryTime);
        // The scheduler's Update does nothing while this key is 1.
        Prefs::SetIsCreat(0);
        // The order and its customer end together.
        if (SpecialOrderController* orders = SpecialOrderController::Instance.get()) orders->OrderDropped();
    }
}

}  // namespace game
