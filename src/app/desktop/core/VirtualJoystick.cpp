/*
 * Merges touch, keys and gamepad stick into one direction. Direction asks them in that order, so a
 * finger overrides the keys and the keys override the stick. One finger at a time owns the
 * joystick, and its origin is wherever it went down.
 */
#include "app/desktop/core/VirtualJoystick.h"

#include <algorithm>
#include <cmath>

namespace desktop {

void VirtualJoystick::SetView(float width, float height) {
    // At least one pixel, because Direction divides by the radius derived from these.
    width_ = std::max(width, 1.f);
    height_ = std::max(height, 1.f);
}

float VirtualJoystick::radius() const { return std::min(width_, height_) * 0.14f; }

bool VirtualJoystick::PointerDown(int pointer, float x, float y) {
    if (pointer_ >= 0 || y < topLimit()) return false;
    pointer_ = pointer;
    origin_ = current_ = {x, y};
    return true;
}

void VirtualJoystick::PointerMove(int pointer, float x, float y) {
    if (pointer == pointer_) current_ = {x, y};
}

void VirtualJoystick::PointerUp(int pointer) {
    if (pointer == pointer_) pointer_ = -1;
}

void VirtualJoystick::Key(int dx, int dy, bool down) {
    int v = down ? 1 : 0;
    // Opposite keys are stored apart, so holding both cancels out and releasing one leaves the
    // other active.
    if (dx < 0) left_ = v;
    if (dx > 0) right_ = v;
    if (dy < 0) down_ = v;
    if (dy > 0) up_ = v;
}

void VirtualJoystick::Stick(float x, float y) { stick_ = {x, y}; }

void VirtualJoystick::ReleaseAll() {
    pointer_ = -1;
    up_ = down_ = left_ = right_ = 0;
    stick_ = {0.f, 0.f};
}

bool VirtualJoystick::held() const {
    return pointer_ >= 0 || up_ || down_ || left_ || right_ || glm::length(stick_) > 0.2f;
}

engine::Vector2 VirtualJoystick::knob() const {
    engine::Vector2 d = current_ - origin_;
    float len = glm::length(d), r = radius();
    // Beyond the radius the knob stays on the rim, which limits the touch direction to length 1.
    return len > r ? origin_ + d / len * r : current_;
}

engine::Vector2 VirtualJoystick::Direction() const {
    if (pointer_ >= 0) {
        engine::Vector2 d = (knob() - origin_) / radius();
        d.y = -d.y;  // screen y grows downwards
        // A finger resting on the spot where it went down means "stand still".
        return glm::length(d) < 0.05f ? engine::Vector2(0.f) : d;
    }
    engine::Vector2 k(static_cast<float>(right_ - left_), static_cast<float>(up_ - down_));
    if (k.x != 0.f || k.y != 0.f) return glm::normalize(k);
    float len = glm::length(stick_);
    const float dead = 0.2f;
    if (len <= dead) return engine::Vector2(0.f);
    // Rescaled so that movement starts from zero at the dead zone's edge: a length of 0.6 gives
    // 0.4 / 0.8 = 0.5.
    float scaled = std::min((len - dead) / (1.f - dead), 1.f);
    return stick_ / len * scaled;
}

}  // namespace desktop
