#pragma once
// Shows an Animator's state on this object's MeshVisuals: while `parameter` is set they
// turn by `rotation` (euler degrees, about the object's origin) and move by `offset`; while
// `parameter2` is set they turn by `rotation2` instead; `tint` (its alpha the strength)
// colours them and `pulse` makes them throb in size (a working machine) while either is set.
// The change eases in and out over about 1/`speed` seconds.
//
// The animator is `animator`, or else the first one on this object or above it. A bool, a
// float above 0.1 or an int above 0 counts as set. Only the MeshVisuals on this very object
// follow (a door leaf, the ring on the floor, the oven's body).
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PoseVisual : public Component {
public:
    Ref<Animator> animator;
    std::string parameter;
    Vector3 rotation{0.f};
    Vector3 offset{0.f};
    std::string parameter2;
    Vector3 rotation2{0.f};
    Color tint{1.f, 1.f, 1.f, 0.f};
    float pulse = 0.f;  // relative size change at the peak
    float speed = 6.f;

    void Describe(Describer& d) override {
        d("animator", animator)("parameter", parameter)("rotation", rotation)("offset", offset)(
            "parameter2", parameter2)("rotation2", rotation2)("tint", tint)("pulse", pulse)("speed", speed);
    }

    // Eases towards the animator's state at `time` (seconds of the world's clock).
    void Advance(float time);
    // Object space of the posed visuals -> object space (applied before the visuals' own offsets).
    glm::mat4 Pose(float time) const;
    // A MeshVisual's colour as posed.
    Color Tinted(const Color& c) const;
    float weight() const { return weight_; }    // 0 rest .. 1 `parameter`
    float weight2() const { return weight2_; }  // 0 rest .. 1 `parameter2`

private:
    const Animator* Source() const;
    float weight_ = 0.f, weight2_ = 0.f;
    float lastTime_ = -1.f;
};

}  // namespace engine
