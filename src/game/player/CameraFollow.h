#pragma once
// Keeps the camera at a fixed offset behind and above its target, with critically damped
// smoothing. It runs after every frame update, so it sees where the player ended up this
// frame. The camera's rotation is scene data and is never touched here.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

class CameraFollow : public engine::Component {
public:
    engine::Ref<engine::Transform> camTarget;  // none: the camera stays where it is
    float distance = 0.f;                      // behind the target, along -z
    float height = 0.f;                        // above the target
    engine::Vector3 offset{0.f};
    float smoothness = 0.f;                    // smoothing time in seconds
    engine::Vector3 velocity{0.f};             // smoothing velocity, kept between frames

    // Where the camera wants to be for the current target position.
    engine::Vector3 Goal() const;

    void LateUpdate() override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
