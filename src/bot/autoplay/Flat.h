#pragma once
// Lengths on the ground for the bot's choices and its stick. They are taken as the square root
// of a sum of doubles, which every platform rounds alike, not with the C library's hypot, whose
// last bits differ between the desktop's library and the web build's: the bot has to choose the
// same way on both, or the two runners part (a walk arriving one frame apart, an hour in).
#include <cmath>

#include "engine/core/Math.h"

namespace bot {

inline float FlatLength(float x, float z) {
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(z) * z));
}

inline float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) { return FlatLength(a.x - b.x, a.z - b.z); }

}  // namespace bot
