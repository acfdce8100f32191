#pragma once
// A world with the ad gateway over a simulated network of the test's own, the countdown
// with its panel, and a fresh data folder, for the gateway's tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/registry/EngineComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/BaseAdsManager.h"
#include "game/ads/CountDownManger.h"
#include "game/ads/MAXAdsManager.h"
#include "game/registry/GameComponents.h"
#include "game/session/GameSession.h"
#include "game/state/Prefs.h"
#include "game/state/TempDataDir.h"
#include "sdk/ads/SimulatedAdNetwork.h"
#include "sdk/analytics/Analytics.h"

namespace adstest {

constexpr float kFrame = 1.f / 60.f;

struct AdsWorld : ::testing::Test {
    AdsWorld() {
        game::GameSession::Start(*world);
        sdk::Analytics::Install(nullptr);
        game::BaseAdsManager::ResetStatics();
        engine::AudioListener::SetPause(false);
        auto n = std::make_unique<sdk::SimulatedAdNetwork>();
        net = n.get();
        sdk::AdNetwork::Install(std::move(n));
    }
    ~AdsWorld() override {
        world.reset();
        sdk::AdNetwork::Install(nullptr);
        sdk::Analytics::Install(nullptr);
        engine::AudioListener::SetPause(false);
        game::BaseAdsManager::ResetStatics();
    }

    // This run is launch number `n` of the installation.
    void SetLaunch(int n) { game::Prefs::SetGameStartNum(n - 1); }

    // The gateway; without the launch's app-open ad unless asked, so that the clocks of a
    // test are not held by it.
    game::MAXAdsManager* MakeGateway(bool appOpenAd = false) {
        auto* ads = w().CreateGameObject("MAXAdsManager")->AddComponent<game::MAXAdsManager>();
        if (!appOpenAd) ads->canOpenAd = false;
        return ads;
    }

    // The countdown with its panel: "Filled" (fill) and "Image" with the label "CountDown".
    game::CountDownManger* MakeCountDown() {
        engine::GameObject* root = w().CreateGameObject("CountDown");
        w().HoldLifecycle();
        engine::GameObject* panel = w().CreateGameObject("CountDown", root->transform());
        fill = w().CreateGameObject("Filled", panel->transform())->AddComponent<engine::Image>();
        engine::GameObject* image = w().CreateGameObject("Image", panel->transform());
        w().CreateGameObject("Clock", image->transform());
        label = w().CreateGameObject("CountDown", image->transform())->AddComponent<engine::Text>();
        auto* c = root->AddComponent<game::CountDownManger>();
        c->countDown.Reset(panel);
        w().ReleaseLifecycle({root});
        countDownPanel = panel;
        return c;
    }

    // Frames until `seconds` of real time have passed.
    void Run(float seconds) { w().Run(seconds, kFrame); }
    // Frames (at most `limit` seconds) until `done`; false when it never came.
    template <class F>
    bool RunUntil(F done, float limit) {
        for (float t = 0; t < limit; t += kFrame) {
            if (done()) return true;
            w().Step(kFrame);
        }
        return done();
    }

    engine::World& w() { return *world; }
    sdk::LocalAnalytics& analytics() { return *sdk::Analytics::Local(); }

    testsupport::TempDataDir dir;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    sdk::SimulatedAdNetwork* net = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* countDownPanel = nullptr;
};

}  // namespace adstest
