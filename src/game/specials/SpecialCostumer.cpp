/*
 * Moves the guest that waits at a fixed spot: in through MoveToEndPos, out through MoveToBirthPos
 * once the order is paid or timed out, with OnArrive handling both ends.
 */
#include "game/specials/SpecialCostumer.h"

#include "game/specials/SpecialOrderController.h"
#include "game/state/Prefs.h"
#include "game/ui/SpecialOrderTimes.h"

namespace game {

void SpecialCostumer::MoveToEndPos() {
    isCome = true;
    SpecialOrderController* orders = SpecialOrderController::Instance.get();
    engine::Transform* place = orders ? orders->SetEndPos() : nullptr;
    SetNavagent(place ? place->position() : transform()->position());
}

void SpecialCostumer::OnArrive() {
    if (col) col->SetEnabled(true);
    SetBool("Run", false);
    FinishLeaving();
    // Set only by MoveToEndPos, so arriving at the exit does not start a countdown.
    if (isCome) {
        Prefs::SetCanSell(1);  // the delivery countdown starts
        isCome = false;
        CameraPrompt();
    }
}

void SpecialCostumer::OrderPaid() {
    MoveToBirthPos();
    Play(happyEffect);
}

void SpecialCostumer::OrderTimedOut(int) { MoveToBirthPos(); }

}  // namespace game
