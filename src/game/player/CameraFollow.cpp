/*
 * Recomputes the goal from the target's current position in each LateUpdate and moves the camera
 * part of the way there.
 */
#include "game/player/CameraFollow.h"

#include "engine/core/Time.h"

namespace game {

// Needs a live camTarget, which LateUpdate checks first. With target z 4, distance 10 and no
// offset, the goal's z is -6.
engine::Vector3 CameraFollow::Goal() const {
    engine::Vector3 t = camTarget->position();
    return {t.x + offset.x, t.y + height + offset.y, t.z - distance + offset.z};
}

void CameraFollow::LateUpdate() {
    if (!camTarget) return;
    transform()->SetPosition(
        engine::SmoothDamp(transform()->position(), Goal(), velocity, smoothness, engine::Time::deltaTime()));
}

void CameraFollow::Describe(engine::Describer& d) {
    d("camTarget", camTarget)("distance", distance)("height", height)("offset", offset)("smoothness", smoothness);
}

}  // namespace game
