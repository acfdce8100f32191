#pragma once
// A small world-space panel (a price tag, a counter) that always faces the camera. It may
// be pushed once, at start, a few units towards the camera so the figures in front of it
// do not hide it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

class CarryItemPanel : public engine::Component {
public:
    engine::Ref<engine::Transform> camera;  // none: the object tagged "MainCamera"
    bool isNeedToMove = false;
    engine::Vector3 panelTransform{0.f};    // extra offset for the push
    int moveDistance = 3;
    engine::Vector3 startPos{0.f};

    void Start() override;
    void LateUpdate() override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
