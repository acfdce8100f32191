/*
 * Polls the current window's car count and banks the last one seen when another window appears.
 */
#include "bot/run/CarsServedCounter.h"

#include "game/drivethru/DriveCarCounterController.h"

namespace bot {

void CarsServedCounter::Observe() {
    game::DriveCarCounterController* window = game::DriveCarCounterController::Instance.get();
    // Between windows current_ is kept, so count() doesn't drop.
    if (!window) return;
    if (window->InstanceId() != window_) {
        before_ += current_;
        current_ = 0;
        window_ = window->InstanceId();
    }
    current_ = window->carsServed;
}

}  // namespace bot
