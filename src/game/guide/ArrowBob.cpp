/*
 * Moves an object's local height along the first half of a sine wave, over and over, measured from
 * the height read once in Start.
 */
#include "game/guide/ArrowBob.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void ArrowBob::Start() { baseY = transform()->localPosition().y; }

void ArrowBob::Update() {
    // A zero period would make fmod and the division below yield NaN.
    if (period <= 0.f) return;
    t_ = std::fmod(t_ + engine::Time::unscaledDeltaTime(), period);
    // Half a turn per period, so the sine stays at or above zero: with period 0.8 and height 0.6,
    // t_ = 0.4 gives phase pi/2 and the full rise of 0.6.
    const float phase = t_ / period * 3.14159265f;
    engine::Vector3 p = transform()->localPosition();
    p.y = baseY + height * std::sin(phase);  // a bounce: up and back, then again
    transform()->SetLocalPosition(p);
}

}  // namespace game
