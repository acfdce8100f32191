#pragma once
// Keeps the main camera's view clear of the banner's strip at the bottom of the screen, so
// that no pad, money pile or guide arrow ever lies under the banner: the camera frames the
// part of the screen above the strip (engine::Camera::bottomInset). It lives with the banner
// area, which survives scene loads, and follows each scene's camera and the window's shape.
#include "engine/core/Component.h"

namespace game {

class CameraSafeArea : public engine::Component {
public:
    void LateUpdate() override;
    void Describe(engine::Describer&) override {}

    // The strip's share of the screen's height: the banner's strip over the screen canvas's
    // height; 0 without a banner area.
    static float StripShare();
};

}  // namespace game
