/*
 * Flips isSpeedUp first, then derives the time scale from it.
 */
#include "game/state/SpeedUp.h"

#include "engine/core/Time.h"

namespace game {

void SpeedUp::MadeInHeaven() {
    isSpeedUp = !isSpeedUp;
    engine::Time::SetTimeScale(isSpeedUp ? 10.f : 1.f);
}

}  // namespace game
