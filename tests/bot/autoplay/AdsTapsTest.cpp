// The bot and the advertisements of restaurant 1: it takes a boost pad's offer when a video
// is ready, closes it when none is, and waits while an advertisement is on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "bot/run/HeadlessRun.h"
#include "engine/clock/Clock.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "game/ads/AdsAreaController.h"
#include "game/ads/BaseAdsManager.h"
#include "game/ads/BoostArea.h"
#include "game/player/PlayerController.h"
#include "game/state/GameManager.h"
#include "game/state/TempDataDir.h"
#include "game/stations/Area.h"
#include "game/stations/StageNode.h"
#include "game/ui/UIManager.h"
#include "sdk/ads/SimulatedAdNetwork.h"

namespace {

using game::AdAreaType;

struct BotAds : ::testing::Test {
    void Open(bool videos) {
        sdk::SimulatedAdNetwork::Options o;
        o.failLoad = !videos;
        sdk::AdNetwork::Install(std::make_unique<sdk::SimulatedAdNetwork>(o));
        bot::RunSettings s;
        s.scene = "Game_1";
        s.dataDir = dir.path;
        s.autoplay = true;
        s.startTime = engine::Clock::Parse("2026-01-01 12:00:00");
        run = std::make_unique<bot::HeadlessRun>(s);
        std::string error;
        ASSERT_TRUE(run->Open(&error)) << error;
        run->Advance(8.0);  // the launch's app-open ad is over, a video has loaded
    }
    ~BotAds() override {
        run.reset();
        engine::Joystick::Release();
        sdk::AdNetwork::Install(nullptr);
    }
    // A money pad on the first spot, with the player standing on it and its offer open.
    engine::GameObject* OfferMoneyUnderThePlayer() {
        auto* pads = game::AdsAreaController::instance.get();
        pads->canUse.erase(std::find(pads->canUse.begin(), pads->canUse.end(), AdAreaType::Money));
        pads->boostArea[0]->CreateItem(AdAreaType::Money);
        engine::GameObject* pad = pads->boostArea[0]->adAreas[AdAreaType::Money].get();
        game::PlayerController::instance->transform()->SetPosition(pad->transform()->position());
        engine::Joystick::Release();
        for (int i = 0; i < 3; ++i) run->world().Step(1.f / 60.f);  // the player stands still there
        EXPECT_TRUE(game::UIManager::instance->boostMoney->activeSelf());
        return pad;
    }

    testsupport::TempDataDir dir;
    std::unique_ptr<bot::HeadlessRun> run;
};

TEST_F(BotAds, WatchesTheVideoOfABoostOfferAndWaitsUnderIt) {
    Open(true);
    engine::GameObject* pad = OfferMoneyUnderThePlayer();
    const int before = game::GameManager::instance->playerMoney;
    const int boost = game::UIManager::instance->AdsMoneyNum();
    bool sawAd = false;
    for (int i = 0; i < 60 * 10 && pad->activeSelf(); ++i) {
        run->StepFrame();
        if (engine::Time::timeScale() == 0.f) {
            sawAd = true;
            EXPECT_EQ(engine::Joystick::Direction().x, 0.f);  // nothing steered under the ad
        }
    }
    EXPECT_TRUE(sawAd);
    EXPECT_FALSE(pad->activeSelf());
    EXPECT_EQ(game::GameManager::instance->playerMoney, before + boost);
    EXPECT_EQ(game::BaseAdsManager::INSTANCE->counts.rewarded, 1);
    nlohmann::ordered_json dump = run->Dump();
    EXPECT_EQ(dump["ads"]["rewarded"], 1);
}

TEST_F(BotAds, ClosesTheOfferWhenNoVideoIsReady) {
    Open(false);
    engine::GameObject* pad = OfferMoneyUnderThePlayer();
    game::UIManager* hud = game::UIManager::instance.get();
    for (int i = 0; i < 60 * 5 && hud->boostMoney->activeSelf(); ++i) run->StepFrame();
    EXPECT_FALSE(hud->boostMoney->activeSelf());  // closed once its close button came
    EXPECT_TRUE(pad->activeSelf());
    EXPECT_TRUE(game::PlayerController::instance->isMove);
    EXPECT_EQ(game::BaseAdsManager::INSTANCE->counts.rewarded, 0);
}

TEST_F(BotAds, GoesForAPadThatAVideoBuys) {
    Open(true);
    // The next station on offer, whatever the bot has bought by now.
    game::Area* offer = nullptr;
    for (game::Area* pad : run->world().FindObjectsOfType<game::Area>())
        if (!offer && pad->stageNode && pad->stageNode->currentLevel == 0) offer = pad;
    ASSERT_TRUE(offer);
    offer->StartRandomAdsUnlock();
    ASSERT_TRUE(offer->isAdsUnlock);
    for (int i = 0; i < 60 * 25 && offer->stageNode->currentLevel == 0; ++i) run->StepFrame();
    EXPECT_EQ(offer->stageNode->currentLevel, 1);
    EXPECT_EQ(offer->stageNode->spentMoney, 0);
    EXPECT_EQ(game::BaseAdsManager::INSTANCE->counts.rewarded, 1);
}

}  // namespace
