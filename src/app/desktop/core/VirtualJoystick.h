#pragma once
// The on-screen joystick of a phone game, plus the keyboard and gamepad: one direction
// vector, x right and y up, length at most 1, exactly zero when nothing is held.
#include "engine/core/Math.h"

namespace desktop {

class VirtualJoystick {
public:
    // Size of the view in pixels; the stick's reach follows it.
    void SetView(float width, float height);
    float radius() const;
    // Presses above this line (the top strip with the HUD) do not place the stick.
    float topLimit() const { return height_ * kTopFraction; }
    static constexpr float kTopFraction = 0.2f;

    // True when the press placed the stick.
    bool PointerDown(int pointer, float x, float y);
    void PointerMove(int pointer, float x, float y);
    void PointerUp(int pointer);
    void Key(int dx, int dy, bool down);  // one arrow or WASD key: (0, 1) is up
    void Stick(float x, float y);
    void ReleaseAll();

    engine::Vector2 Direction() const;

    bool touching() const { return pointer_ >= 0; }
    // Something holds the stick: a finger, a key, or the gamepad stick out of its dead zone.
    bool held() const;
    engine::Vector2 origin() const { return origin_; }
    engine::Vector2 knob() const;

private:
    float width_ = 540, height_ = 960;
    int pointer_ = -1;
    engine::Vector2 origin_{0.f}, current_{0.f};
    int up_ = 0, down_ = 0, left_ = 0, right_ = 0;
    engine::Vector2 stick_{0.f};
};

}  // namespace desktop
