/*
 * Counts a caller's float down by frame time and clamps the overshoot to 0.
 */
#include "game/drivethru/Gate.h"

#include "engine/core/Time.h"

namespace game {

engine::Routine CountDownGate(float* gate, float seconds) {
    *gate = seconds;
    while (*gate > 0.f) {
        co_await engine::NextFrame();
        *gate -= engine::Time::deltaTime();
    }
    *gate = 0.f;
}

}  // namespace game
