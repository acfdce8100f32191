/*
 * Keeps a panel parallel to the camera's view by copying the camera's rotation in LateUpdate,
 * rather than aiming at its position. Start looks up a camera if none is set and applies the
 * optional shift once, from the starting position.
 */
#include "game/player/CarryItemPanel.h"

#include "engine/core/World.h"

namespace game {

void CarryItemPanel::Start() {
    if (!camera) {
        if (engine::GameObject* cam = world().FindWithTag("MainCamera")) camera.Reset(cam->transform());
    }
    startPos = transform()->position();
    if (!isNeedToMove) return;
    engine::Vector3 towardCamera{0.f};
    engine::GameObject* player = world().FindWithTag("Player");
    if (player && camera) {
        engine::Vector3 d = camera->position() - player->transform()->position();
        float len = glm::length(d);
        // When camera and player nearly coincide, the direction stays zero, which avoids dividing
        // by zero; the panel then moves by panelTransform alone.
        if (len >= 1e-5f) towardCamera = d / len;
    }
    transform()->SetPosition(startPos + panelTransform + static_cast<float>(moveDistance) * towardCamera);
}

void CarryItemPanel::LateUpdate() {
    if (camera) transform()->SetRotation(camera->rotation());
}

void CarryItemPanel::Describe(engine::Describer& d) {
    d("camera", camera)
        .State("isNeedToMove", isNeedToMove)("panelTransform", panelTransform)("moveDistance", moveDistance);
}

}  // namespace game
