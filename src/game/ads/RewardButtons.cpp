/*
 * Keeps reward buttons in step with the ad gateway by asking it at intervals whether a video is
 * ready. With no gateway the answer is no, so the buttons stay disabled.
 */
#include "game/ads/RewardButtons.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "game/ads/BaseAdsManager.h"

namespace game {

bool RewardedVideoReady() {
    BaseAdsManager* ads = BaseAdsManager::INSTANCE.get();
    return ads && ads->RewardedAdsIsReady();
}

void RewardReady::Describe(engine::Describer& d) { d("type", type)("count", count); }

void RewardReady::Start() {
    button_.Reset(GetComponent<engine::Button>());
    // Disabled until the first check, which comes only after the counting below.
    if (button_) button_->interactable = false;
}

void RewardReady::Update() {
    // From 0, updates 1 to 90 only count; the 91st resets the count and asks the gateway.
    if (count < kCheckFrames) {
        ++count;
        return;
    }
    count = 0;
    if (button_) button_->interactable = RewardedVideoReady();
}

void RewardedAdsButtonSelfCheck::Describe(engine::Describer& d) {
    d("_adButton", _adButton)("_adButtonInteractCheckTime", _adButtonInteractCheckTime);
}

void RewardedAdsButtonSelfCheck::Start() {
    if (!_adButton) _adButton.Reset(GetComponent<engine::Button>());
    // Asks at once, so this button does not wait for the first interval.
    if (_adButton) _adButton->interactable = RewardedVideoReady();
}

void RewardedAdsButtonSelfCheck::Update() {
    if (!_adButton) {
        engine::Log::Warning("_adButton not detected.");
        return;
    }
    _adButtonInteractCheckTime += engine::Time::deltaTime();
    if (_adButtonInteractCheckTime > _adButtonInteractCheckTimeThreshold) {
        // Starts again from 0 and drops the excess, so checks are slightly more than 2 s apart.
        _adButtonInteractCheckTime = 0.f;
        _adButton->interactable = RewardedVideoReady();
    }
}

}  // namespace game
