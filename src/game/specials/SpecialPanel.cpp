/*
 * Refreshes the panel each frame from the shared order state and keeps no count of its own.
 */
#include "game/specials/SpecialPanel.h"

#include "game/common/Settings.h"
#include "game/specials/SpecialOrderController.h"
#include "game/ui/SpecialOrderTimes.h"

namespace game {

void SpecialPanel::Update() {
    if (time) time->text = Settings::ChangeTimeTxt(SpecialOrderTimes::DeliveryTime());
    const int n = SpecialOrderController::DeliveredCount();
    if (burgerNum) burgerNum->text = std::to_string(n) + "/25";
    // Switches only on a change: hidden at 24 items, shown at 25.
    if (delateLine && delateLine->activeSelf() != (n == SpecialOrderController::kOrderSize))
        delateLine->SetActive(n == SpecialOrderController::kOrderSize);
}

}  // namespace game
