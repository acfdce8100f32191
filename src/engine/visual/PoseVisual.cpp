/*
 * Blends an object between its rest look and up to two set states read from an Animator. Advance
 * moves two weights towards 0 or 1, and Pose and Tinted then turn those weights into a matrix and
 * a colour. Both only read the weights, so Advance has to run first in a frame.
 */
#include "engine/visual/PoseVisual.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
bool IsSet(const Animator* a, const std::string& name) {
    if (!a || name.empty()) return false;
    return a->GetBool(name) || a->GetFloat(name) > 0.1f || a->GetInteger(name) > 0;
}
}  // namespace

const Animator* PoseVisual::Source() const {
    if (animator) return animator.get();
    return gameObject()->GetComponentInParent<Animator>();
}

void PoseVisual::Advance(float time) {
    // The first call has no earlier time, so a huge dt drives step to 1 and the weights start at
    // their targets.
    const float dt = lastTime_ < 0.f ? 1e6f : std::max(time - lastTime_, 0.f);
    lastTime_ = time;
    const Animator* a = Source();
    const bool on2 = IsSet(a, parameter2);
    // The second parameter wins when both are set, so the two weights head for 1 one at a time.
    const bool on = !on2 && IsSet(a, parameter);
    // Capped at 1, so a long frame lands on the target instead of overshooting it.
    const float step = std::clamp(dt * std::max(speed, 0.01f), 0.f, 1.f);
    // Exponential easing: quick at first, settling softly.
    weight_ += ((on ? 1.f : 0.f) - weight_) * step;
    weight2_ += ((on2 ? 1.f : 0.f) - weight2_) * step;
    // Easing only approaches 0; snapping the remainder lets the exact zero tests in Pose and
    // Tinted skip their work.
    if (std::abs(weight_) < 1e-3f) weight_ = 0.f;
    if (std::abs(weight2_) < 1e-3f) weight2_ = 0.f;
}

glm::mat4 PoseVisual::Pose(float time) const {
    glm::mat4 m = glm::translate(glm::mat4(1.f), offset * weight_);
    const Vector3 euler = rotation * weight_ + rotation2 * weight2_;
    if (euler != Vector3(0.f)) m *= glm::mat4_cast(QuatEuler(euler));
    const float active = std::max(weight_, weight2_);
    if (pulse != 0.f && active > 0.f) {
        // With pulse 0.2 at full weight, s swings between 1 and 1.2 while the height reaches only
        // 1.1.
        const float s = 1.f + pulse * active * (0.5f + 0.5f * std::sin(time * 14.f));
        m = glm::scale(m, Vector3(s, 1.f + (s - 1.f) * 0.5f, s));
    }
    return m;
}

Color PoseVisual::Tinted(const Color& c) const {
    const float k = std::max(weight_, weight2_) * std::clamp(tint.a, 0.f, 1.f);
    if (k <= 0.f) return c;
    return {c.r + (tint.r - c.r) * k, c.g + (tint.g - c.g) * k, c.b + (tint.b - c.b) * k, c.a};
}

}  // namespace engine
