/*
 * Keeps one process-wide stick state, a direction and a held flag, which Set and Release write
 * together and the getters read without locking.
 */
#include "engine/input/Joystick.h"

#include <cmath>

namespace engine {

namespace {
Vector2 g_dir{0.f, 0.f};
bool g_held = false;
}  // namespace

void Joystick::Set(const Vector2& direction) {
    g_held = true;
    Vector2 d = direction;
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) d = Vector2(0.f, 0.f);
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Shorter pushes keep their strength: (3, 4) has length 5 and becomes (0.6, 0.8), but (0.3,
    // 0.4) stays.
    if (len > 1.f) d /= len;
    g_dir = d;
}

void Joystick::Release() {
    g_held = false;
    g_dir = Vector2(0.f, 0.f);
}

Vector2 Joystick::Direction() { return g_dir; }
float Joystick::Horizontal() { return g_dir.x; }
float Joystick::Vertical() { return g_dir.y; }
bool Joystick::IsHeld() { return g_held; }

}  // namespace engine
