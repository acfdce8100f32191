/*
 * Each frame, reserves a strip at the bottom of the main camera's view for the ad banner, or none
 * without one.
 */
#include "game/guide/CameraSafeArea.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/visual/Camera.h"
#include "game/ads/Banner.h"

namespace game {

float CameraSafeArea::StripShare() {
    Banner* banner = Banner::instance.get();
    if (!banner || !banner->banner) return 0.f;
    const float screen = engine::Canvas::ScreenSize().y;
    // A banner 150 high on a 1000 high screen gives 0.15; half the screen is the limit.
    return screen > 0.f ? std::clamp(banner->banner->CanvasRect().height / screen, 0.f, 0.5f) : 0.f;
}

void CameraSafeArea::LateUpdate() {
    if (engine::Camera* cam = engine::Camera::main()) cam->bottomInset = StripShare();
}

}  // namespace game
