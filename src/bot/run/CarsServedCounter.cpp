/*
 * Totals cars across windows by banking the last count seen when the pointer changes: 7, then a
 * new window's 2, gives 9.
 */
#include "bot/run/CarsServedCounter.h"

#include "game/drivethru/DriveCarCounterController.h"

namespace bot {

void CarsServedCounter::Observe() {
    game::DriveCarCounterController* window = game::DriveCarCounterController::Instance.get();
    if (!window) return;
    if (window != window_) {
        before_ += current_;
        current_ = 0;
        window_ = window;
    }
    current_ = window->carsServed;
}

}  // namespace bot
