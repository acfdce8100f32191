#pragma once
// The on-screen joystick: the direction the player pushes, length 0..1. It reads exactly
// zero while released. The desktop front end (keys, mouse drag, touch) and the autoplay bot
// set it; the game reads it.
#include "engine/core/Math.h"

namespace engine {

struct Joystick {
    // The stick is held and pushed this way; longer vectors are cut to length 1, and
    // non-numbers read as the centre.
    static void Set(const Vector2& direction);
    static void Release();

    static Vector2 Direction();
    static float Horizontal();
    static float Vertical();
    // Held down, possibly at the centre.
    static bool IsHeld();
};

}  // namespace engine
