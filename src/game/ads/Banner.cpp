/*
 * Sizes the banner strip once at start and then, each frame, matches its view to whether the
 * simulated ad network shows a banner.
 */
#include "game/ads/Banner.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/common/Singletons.h"
#include "sdk/ads/SimulatedAdNetwork.h"

namespace game {

void Banner::Describe(engine::Describer& d) { d("banner", banner)("view", view); }

engine::Vector2 Banner::StripSize(float screenWidth) {
    // For a width of 1080 this gives 1720 by 193: 168.75 is floored to 168 before the 25 is added.
    return {screenWidth + 640.f, std::floor(screenWidth / 6.4f) + 25.f};
}

void Banner::Awake() { KeepFirst(instance, this, duplicate_); }

void Banner::Start() {
    if (duplicate_) return;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    if (banner) banner->sizeDelta = StripSize(kScreenWidth);
    if (view) view->SetActive(false);
}

void Banner::Update() {
    if (!view) return;
    sdk::SimulatedAdNetwork* net = sdk::AdNetwork::Simulated();
    bool shown = net && net->BannerShown();
    // Touches the object only when the state changes. Without a simulated network the view stays
    // hidden.
    if (view->activeSelf() != shown) view->SetActive(shown);
}

void Banner::OnDestroy() {
    if (!duplicate_ && instance.get() == this) instance.Reset();
}

}  // namespace game
