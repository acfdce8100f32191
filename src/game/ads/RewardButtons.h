#pragma once
// Reward buttons that are usable only while a rewarded video is ready: RewardReady checks
// every 91st frame, RewardedAdsButtonSelfCheck every 2 s.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "sdk/ads/RewardedAds.h"

namespace game {

class RewardReady : public engine::Component {
public:
    sdk::RewardType type = sdk::RewardType::Null;
    int count = 0;  // frames since the last check

    static constexpr int kCheckFrames = 90;

    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    engine::Ref<engine::Button> button_;
};

class RewardedAdsButtonSelfCheck : public engine::Component {
public:
    float _adButtonInteractCheckTime = 0.f;
    static constexpr float _adButtonInteractCheckTimeThreshold = 2.0f;
    engine::Ref<engine::Button> _adButton;

    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;
};

// True while the gateway has a rewarded video loaded.
bool RewardedVideoReady();

}  // namespace game
