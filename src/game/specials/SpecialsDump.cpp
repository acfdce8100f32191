/*
 * Collects the special-order state into one JSON object, whose keys come out in the order they are
 * assigned here. The type and count are read through Prefs without the clamps that
 * SpecialOrderController applies.
 */
#include "game/specials/SpecialsDump.h"

#include "game/specials/BigStomachKing.h"
#include "game/specials/SpecialCostumer.h"
#include "game/specials/SpecialOrderController.h"
#include "game/state/Prefs.h"
#include "game/ui/DeliveryPanel.h"
#include "game/ui/SpecialOrderTimes.h"

namespace game {

nlohmann::ordered_json SpecialOrderDump() {
    nlohmann::ordered_json j;
    j["IsUnLockSpecialOrder"] = Prefs::IsUnLockSpecialOrder();
    j["CreatTime"] = SpecialOrderTimes::CreatTime();
    j["IsCreat"] = Prefs::IsCreat();
    j["CreatLevel"] = Prefs::CreatLevel();
    j["SpecialOrderType"] = Prefs::SpecialOrderType();
    j["deliveryTime"] = SpecialOrderTimes::DeliveryTime();
    j["CanSell"] = Prefs::CanSell();
    j["BurgerNum"] = Prefs::BurgerNum();
    SpecialOrderController* orders = SpecialOrderController::Instance.get();
    // The big eater is found through its instance, the special customer by a search below the
    // scheduler; without a scheduler only the big eater can count.
    bool present = BigStomachKing::Instance.get() != nullptr ||
                   (orders && orders->gameObject()->GetComponentInChildren<SpecialCostumer>() != nullptr);
    j["customerInScene"] = present;
    nlohmann::ordered_json done;
    done["1"] = DeliveryPanel::Completed(1);
    done["2"] = DeliveryPanel::Completed(2);
    j["completed"] = done;
    return j;
}

}  // namespace game
