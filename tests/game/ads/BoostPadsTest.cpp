// The boost pads of restaurant 1 as the scene places them: when pads come out and where,
// what standing on one opens, and what each boost does once its advertisement was watched;
// and the ad services as the scenes place them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/clock/Clock.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "game/ads/AdsDump.h"
#include "game/ads/AdsAreaController.h"
#include "game/ads/Banner.h"
#include "game/ads/BaseAdsManager.h"
#include "game/ads/CountDownManger.h"
#include "game/ads/DebugManager.h"
#include "game/ads/RuvoGAManager.h"
#include "game/ads/BoostArea.h"
#include "game/ads/RewardAdsManager.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/PlayerController.h"
#include "game/state/GameManager.h"
#include "engine/physics/Collider.h"
#include "engine/store/Files.h"
#include "game/state/Prefs.h"
#include "game/state/SaveData.h"
#include "game/state/StageType.h"
#include "game/state/TempDataDir.h"
#include "game/stations/Area.h"
#include "game/stations/StageNode.h"
#include "game/ui/UIManager.h"
#include "sdk/ads/SimulatedAdNetwork.h"
#include "support/SceneRun.h"

namespace {

using game::AdAreaType;

game::GameSession::Settings NewYear() {
    game::GameSession::Settings s;
    s.startTime = engine::Clock::Parse("2026-01-01 12:00:00");
    return s;
}
using game::AdsAreaController;
using game::BoostArea;

struct BoostPads : ::testing::Test {
    BoostPads() {
        sdk::AdNetwork::Install(nullptr);
        game::BaseAdsManager::ResetStatics();
        engine::AudioListener::SetPause(false);
    }
    ~BoostPads() override {
        engine::Joystick::Release();
        run.reset();
        sdk::AdNetwork::Install(nullptr);
    }

    // Restaurant 1's scene, played as restaurant `level` (set before its first frame).
    void Open(int level = 1) {
        OpenScene("Game_1");
        game::GameManager::instance->currentLevel = level;
    }
    void OpenScene(const std::string& scene) {
        run = std::make_unique<testsupport::SceneRun>();
        std::string error;
        ASSERT_TRUE(run->Open(scene, NewYear(), &error)) << error;
        pads = AdsAreaController::instance.get();
        ASSERT_TRUE(pads);
        ASSERT_EQ(pads->boostArea.size(), 3u);
    }
    // Game seconds, which stand still under an advertisement.
    double GameTime() const { return engine::Time::time(); }
    void RunGame(double seconds) {
        const double end = GameTime() + seconds;
        while (GameTime() < end) run->StepFrame();
    }
    int PadsOut() const {
        int n = 0;
        for (auto& spot : pads->boostArea) n += spot->isActive ? 1 : 0;
        return n;
    }
    // The pad object of `kind` that is out, or null.
    engine::GameObject* PadOut(AdAreaType kind) {
        for (auto& spot : pads->boostArea)
            if (spot->isActive && spot->adAreas[kind]->activeSelf()) return spot->adAreas[kind].get();
        return nullptr;
    }
    engine::GameObject* Player() { return game::PlayerController::instance->gameObject(); }
    // The player stands on `pad` with the stick let go.
    void StepOn(engine::GameObject* pad) {
        engine::Joystick::Release();
        Player()->transform()->SetPosition(pad->transform()->position());
        RunGame(0.1);
    }
    void StepOff() {
        Player()->transform()->SetPosition({-10.f, 0.f, 4.2f});
        RunGame(0.1);
    }
    // The watch button of a boost panel, then the advertisement to its end.
    void Watch(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button->Click());
        for (int i = 0; i < 60 * 8 && engine::Time::timeScale() == 0.f; ++i) run->StepFrame();
        for (int i = 0; i < 60 * 8; ++i) {
            run->StepFrame();
            if (engine::Time::timeScale() == 1.f && !sdk::AdNetwork::Simulated()->Showing()) break;
        }
        RunGame(0.1);
    }
    // Leaves out the pads' schedule: the test puts out the pads it needs.
    void Offer(AdAreaType kind, int spot = 0) {
        pads->canUse.erase(std::find(pads->canUse.begin(), pads->canUse.end(), kind));
        pads->boostArea[static_cast<size_t>(spot)]->CreateItem(kind);
        RunGame(0.1);
    }
    bool Available(AdAreaType kind) const {
        return std::count(pads->canUse.begin(), pads->canUse.end(), kind) == 1;
    }

    testsupport::TempDataDir dir;
    std::unique_ptr<testsupport::SceneRun> run;
    AdsAreaController* pads = nullptr;
};

TEST_F(BoostPads, OtherRestaurantsOfferTheFirstPadAfterAMinuteThenOneAMinute) {
    Open(2);
    RunGame(60.0);
    EXPECT_EQ(game::Prefs::AdsAreaUnlocked(), 1);
    EXPECT_EQ(PadsOut(), 0);
    RunGame(0.1);  // 0.05 s after start, then 60 s
    EXPECT_EQ(PadsOut(), 1);
    RunGame(59.8);
    EXPECT_EQ(PadsOut(), 1);
    RunGame(0.3);
    EXPECT_EQ(PadsOut(), 2);
    EXPECT_EQ(pads->canUse.size(), 1u);
}

TEST_F(BoostPads, RestaurantOneWaitsForTheGuideThenOffersAtOnceAndOnlyOnOneSchedule) {
    Open(1);
    RunGame(70.0);
    EXPECT_EQ(PadsOut(), 0);
    EXPECT_EQ(game::Prefs::AdsAreaUnlocked(), 0);
    pads->UnlockAdsArea();
    RunGame(0.05);
    EXPECT_EQ(PadsOut(), 1);
    EXPECT_EQ(game::Prefs::AdsAreaUnlocked(), 1);
    pads->UnlockAdsArea();  // the guide again: no second schedule, no second pad now
    RunGame(59.8);
    EXPECT_EQ(PadsOut(), 1);
    RunGame(0.3);
    EXPECT_EQ(PadsOut(), 2);
    RunGame(59.8);
    EXPECT_EQ(PadsOut(), 2);
}

TEST_F(BoostPads, ReloadedRestaurantOneWithPadsEnabledAndTheGuideOffersOncePerMinute) {
    game::Prefs::SetAdsAreaUnlocked(1);
    Open(1);
    RunGame(1.0);
    pads->UnlockAdsArea();  // the guide resumes past the counter
    RunGame(0.5);
    EXPECT_EQ(PadsOut(), 0);  // the start-up schedule runs; its first offer is a minute away
    RunGame(59.0);
    EXPECT_EQ(PadsOut(), 1);
    RunGame(60.0);
    EXPECT_EQ(PadsOut(), 2);
}

TEST_F(BoostPads, PadGoesToTheNearestFreeSpotAndTiesToTheEarlierOne) {
    Open(1);
    RunGame(0.1);
    // Halfway between the second and the third spot both are as near, and the first is
    // farther.
    const engine::Vector3 second = pads->boostArea[1]->transform()->position();
    const engine::Vector3 third = pads->boostArea[2]->transform()->position();
    const engine::Vector3 halfway = (second + third) * 0.5f;
    ASSERT_GT(engine::Distance(halfway, pads->boostArea[0]->transform()->position()), engine::Distance(halfway, second));
    Player()->transform()->SetPosition(halfway);
    pads->AdsItemPlay();
    EXPECT_TRUE(pads->boostArea[1]->isActive);
    EXPECT_FALSE(pads->boostArea[2]->isActive);
    pads->AdsItemPlay();  // the second is taken: the next nearest
    EXPECT_TRUE(pads->boostArea[2]->isActive);
    pads->AdsItemPlay();
    EXPECT_EQ(PadsOut(), 3);
    EXPECT_TRUE(pads->canUse.empty());
    // Every kind out: an offer does nothing.
    pads->AdsItemPlay();
    EXPECT_EQ(PadsOut(), 3);
}

// The pads on the floor that are shown now: the stations' and upgrades' pads.
std::vector<engine::Bounds> ShownPads() {
    std::vector<engine::Bounds> out;
    for (auto* area : engine::World::Current()->FindObjectsOfType<game::Area>())
        for (auto* c : area->gameObject()->GetComponents<engine::Collider>()) out.push_back(c->bounds());
    return out;
}

bool Overlap(const engine::Bounds& a, const engine::Bounds& b) {
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().z < b.max().z && b.min().z < a.max().z;
}

TEST_F(BoostPads, NoSpotThatLiesOnAShownPadIsOfferedWhoeverStandsNearest) {
    int spotsOnPads = 0;
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        run.reset();
        // The counter built: its upgrade pad is up, next to the open floor of the spots.
        game::SaveData save;
        save.levelCount = level;
        save.Slot(level)->levelId = level;
        save.Slot(level)->saveNodes = std::vector<game::SaveNode>{{game::StageType::Counter, 1, 0}};
        engine::Files::SetPersistentDataPath(dir.path);
        game::SaveData::WriteSaveData(save);
        OpenScene("Game_" + std::to_string(level));
        RunGame(0.2);
        const std::vector<engine::Bounds> shown = ShownPads();
        ASSERT_FALSE(shown.empty());
        // The restaurants keep their spots off the pads (the restaurant check sees to it): put
        // the first spot on a shown pad, as a careless layout would.
        const engine::Vector3 padCentre = shown.back().center;
        pads->boostArea[0]->transform()->SetPosition({padCentre.x, 0.f, padCentre.z});
        for (auto& spot : pads->boostArea) {
            // Each spot in turn with the player on it and every spot free.
            for (auto& other : pads->boostArea) {
                other->isActive = false;
                for (auto& [kind, pad] : other->adAreas) pad->SetActive(false);
            }
            pads->canUse = {AdAreaType::Money};
            Player()->transform()->SetPosition(spot->transform()->position());
            const engine::Bounds here = spot->adAreas[AdAreaType::Money]->GetComponent<engine::Collider>()->bounds();
            for (const engine::Bounds& pad : shown) spotsOnPads += Overlap(here, pad) ? 1 : 0;
            pads->AdsItemPlay();
            engine::GameObject* out = PadOut(AdAreaType::Money);
            if (!out) continue;  // every spot lies on a pad
            const engine::Bounds offered = out->GetComponent<engine::Collider>()->bounds();
            for (const engine::Bounds& pad : shown) EXPECT_FALSE(Overlap(offered, pad)) << out->transform()->parent()->gameObject()->name;
        }
    }
    RecordProperty("spotsOnPads", spotsOnPads);

    // A spot laid on the counter's upgrade pad, with the player standing there: the pad goes
    // to another spot.
    engine::GameObject* upgrade = engine::World::Current()->Find("Stations/Counter/UpgradePad");
    ASSERT_TRUE(upgrade && upgrade->activeInHierarchy());
    for (auto& spot : pads->boostArea) {
        spot->isActive = false;
        for (auto& [kind, pad] : spot->adAreas) pad->SetActive(false);
    }
    pads->canUse = {AdAreaType::Money};
    pads->boostArea[0]->transform()->SetPosition(upgrade->transform()->position());
    Player()->transform()->SetPosition(upgrade->transform()->position());
    pads->AdsItemPlay();
    EXPECT_FALSE(pads->boostArea[0]->isActive);
    EXPECT_EQ(PadsOut(), 1);
}

TEST_F(BoostPads, WithEverySpotTakenTheOfferWaitsAndKeysComeBackOnce) {
    Open(1);
    RunGame(0.1);
    for (auto& spot : pads->boostArea) spot->isActive = true;
    pads->AdsItemPlay();
    EXPECT_EQ(pads->canUse.size(), 3u);  // nothing was taken out
    for (auto& spot : pads->boostArea)
        for (auto& [kind, pad] : spot->adAreas) EXPECT_FALSE(pad->activeSelf());
    pads->CanUseAddKey(AdAreaType::Money);
    pads->CanUseAddKey(AdAreaType::Money);
    EXPECT_EQ(pads->canUse.size(), 3u);
}

TEST_F(BoostPads, StandingStillOnAPadOpensItsOfferAndTheCloseButtonComesAfterThreeSeconds) {
    Open(1);
    RunGame(0.1);
    game::UIManager* hud = game::UIManager::instance.get();
    Offer(AdAreaType::Money);
    engine::GameObject* pad = PadOut(AdAreaType::Money);
    ASSERT_TRUE(pad);
    // Still steering: nothing opens.
    Player()->transform()->SetPosition(pad->transform()->position());
    engine::Joystick::Set({0.f, 0.001f});
    game::PlayerController::instance->isMove = false;  // keep it on the pad while the stick is held
    RunGame(0.2);
    EXPECT_FALSE(hud->boostMoney->activeSelf());
    StepOn(pad);
    EXPECT_TRUE(hud->boostMoney->activeSelf());
    EXPECT_FALSE(hud->closedMoneyBtn->gameObject()->activeSelf());
    EXPECT_FALSE(game::PlayerController::instance->isMove);
    EXPECT_EQ(hud->moneyNum->text, std::to_string(hud->AdsMoneyNum()));
    RunGame(2.7);
    EXPECT_FALSE(hud->closedMoneyBtn->gameObject()->activeSelf());
    RunGame(0.4);
    EXPECT_TRUE(hud->closedMoneyBtn->gameObject()->activeSelf());
    // Refused: the pad stays and opens again only after stepping off and on.
    ASSERT_TRUE(hud->closedMoneyBtn->Click());
    EXPECT_FALSE(hud->boostMoney->activeSelf());
    RunGame(1.0);
    EXPECT_FALSE(hud->boostMoney->activeSelf());
    EXPECT_TRUE(pad->activeSelf());
    EXPECT_FALSE(Available(AdAreaType::Money));
    StepOff();
    StepOn(pad);
    EXPECT_TRUE(hud->boostMoney->activeSelf());
}

TEST_F(BoostPads, MoneyPadPaysAndItsKindIsOfferedAgainAtOnce) {
    Open(1);
    RunGame(2.0);  // a rewarded video has loaded
    game::UIManager* hud = game::UIManager::instance.get();
    Offer(AdAreaType::Money);
    engine::GameObject* pad = PadOut(AdAreaType::Money);
    StepOn(pad);
    const int before = game::GameManager::instance->playerMoney;
    Watch(hud->boostMoneyButton);
    EXPECT_EQ(game::GameManager::instance->playerMoney, before + hud->AdsMoneyNum());
    EXPECT_FALSE(pad->activeSelf());
    EXPECT_EQ(PadsOut(), 0);
    EXPECT_TRUE(Available(AdAreaType::Money));
    EXPECT_TRUE(game::PlayerController::instance->isMove);
    EXPECT_EQ(game::BaseAdsManager::INSTANCE->counts.rewarded, 1);
}

TEST_F(BoostPads, ShoesMakeThePlayerFasterUntilTheBadgeEnds) {
    Open(1);
    RunGame(2.0);
    game::UIManager* hud = game::UIManager::instance.get();
    auto* skin = game::PlayerSkinManager::instance.get();
    ASSERT_TRUE(skin && skin->rewardAdsShoes);
    EXPECT_FALSE(skin->rewardAdsShoes->activeSelf());
    Offer(AdAreaType::Shoes);
    StepOn(PadOut(AdAreaType::Shoes));
    EXPECT_TRUE(hud->boostSpeed->activeSelf());
    Watch(hud->boostSpeedButton);
    EXPECT_TRUE(game::PlayerController::instance->isRewardMoveSpeed);
    EXPECT_TRUE(skin->rewardAdsShoes->activeSelf());
    EXPECT_TRUE(hud->playerMoveSpeed.flag);
    EXPECT_FALSE(Available(AdAreaType::Shoes));  // not offered while it runs
    RunGame(hud->playerMoveSpeed.maxTime - 1.0);
    EXPECT_TRUE(game::PlayerController::instance->isRewardMoveSpeed);
    RunGame(1.2);
    EXPECT_FALSE(game::PlayerController::instance->isRewardMoveSpeed);
    EXPECT_FALSE(skin->rewardAdsShoes->activeSelf());
    EXPECT_TRUE(Available(AdAreaType::Shoes));
}

TEST_F(BoostPads, GlovesRaiseCapacityEightToFourteenAndTheEndFindsThePlayerToo) {
    Open(1);
    RunGame(0.5);
    game::GameManager::instance->playerCapacityLevel = 2;
    auto* boosts = game::RewardAdsManager::instance.get();
    ASSERT_TRUE(boosts);
    EXPECT_FALSE(boosts->player);  // the scene leaves it to the lookup
    game::CarryItemCtrl* carry = Player()->GetComponent<game::CarryItemCtrl>();
    carry->UpdateMax();
    EXPECT_EQ(carry->max, 8);
    boosts->OnRewardPlayerCapacity();
    EXPECT_EQ(carry->max, 14);
    EXPECT_TRUE(game::PlayerSkinManager::instance->rewardAdsGlove->activeSelf());
    boosts->OffRewardPlayerCapacity();
    EXPECT_EQ(carry->max, 8);
    EXPECT_FALSE(carry->isRewardCaPlayerCapacity);
    EXPECT_FALSE(game::PlayerSkinManager::instance->rewardAdsGlove->activeSelf());
}

TEST_F(BoostPads, PadTextsAndTheDumpOfRunningBoosts) {
    Open(1);
    RunGame(0.5);
    Offer(AdAreaType::Glove, 0);
    Offer(AdAreaType::Money, 1);
    auto* glove = PadOut(AdAreaType::Glove)->GetComponent<game::AdArea>();
    auto* money = PadOut(AdAreaType::Money)->GetComponent<game::AdArea>();
    EXPECT_EQ(glove->effectText->text, "180%");
    EXPECT_EQ(money->effectText->text, std::to_string(game::UIManager::instance->AdsMoneyNum()));
    game::RewardAdsManager::instance->OnRewardPlayerMoveSpeed();
    RunGame(1.0);
    const nlohmann::ordered_json boosts = game::BoostsDump(), ads = game::AdsDump();
    ASSERT_EQ(boosts.size(), 1u);
    EXPECT_EQ(boosts[0]["kind"], "Shoes");
    EXPECT_NEAR(boosts[0]["secondsLeft"].get<double>(), game::UIManager::instance->playerMoveSpeed.maxTime - 1.0, 0.1);
    EXPECT_TRUE(ads.contains("shown"));
    EXPECT_TRUE(ads.contains("rewarded"));
    EXPECT_TRUE(ads.contains("failed"));
}

// Not a boost pad, but the same gateway: an unlock pad in advertisement mode buys its level
// with a watched video.
TEST_F(BoostPads, UnlockPadInAdvertisementModeBuysItsLevelWithAVideo) {
    Open(1);
    RunGame(2.0);
    game::Area* door = nullptr;
    for (game::Area* pad : run->world().FindObjectsOfType<game::Area>())
        if (pad->stageNode && pad->stageNode->stageType == game::StageType::CustomerDoor) door = pad;
    ASSERT_TRUE(door);
    door->StartRandomAdsUnlock();
    ASSERT_TRUE(door->isAdsUnlock);
    const int money = game::GameManager::instance->playerMoney;
    StepOn(door->gameObject());
    for (int i = 0; i < 60 * 10 && door->stageNode->currentLevel == 0; ++i) run->StepFrame();
    EXPECT_EQ(door->stageNode->currentLevel, 1);
    EXPECT_EQ(game::GameManager::instance->playerMoney, money);  // nothing paid
    EXPECT_EQ(game::BaseAdsManager::INSTANCE->counts.rewarded, 1);
}

}  // namespace

namespace {

// From the boot scene into restaurant 1: the boot scene's gateway, countdown, banner strip,
// debug panel and play-time reporter come along, and the restaurant's own copies go.
TEST(AdsAcrossScenes, BootsServicesStayAndTheRestaurantsCopiesGo) {
    testsupport::TempDataDir dir;
    sdk::AdNetwork::Install(nullptr);
    game::BaseAdsManager::ResetStatics();
    testsupport::SceneRun run;
    std::string error;
    ASSERT_TRUE(run.Open("Boot", NewYear(), &error)) << error;
    game::BaseAdsManager* gateway = game::BaseAdsManager::INSTANCE.get();
    ASSERT_TRUE(gateway);
    run.Advance(12.0);
    ASSERT_TRUE(game::GameManager::instance);  // restaurant 1 is up
    EXPECT_EQ(game::BaseAdsManager::INSTANCE.get(), gateway);
    engine::World& w = run.world();
    EXPECT_EQ(w.FindObjectsOfType<game::BaseAdsManager>().size(), 1u);
    EXPECT_EQ(w.FindObjectsOfType<game::CountDownManger>().size(), 1u);
    EXPECT_EQ(w.FindObjectsOfType<game::Banner>().size(), 1u);
    EXPECT_EQ(w.FindObjectsOfType<game::DebugManager>().size(), 1u);
    EXPECT_EQ(w.FindObjectsOfType<game::RuvoGAManager>().size(), 1u);
    EXPECT_EQ(game::Prefs::GameStartNum(), 1);  // one launch
    // The banner comes 5 s after the restaurant's scene came up.
    run.Advance(5.5);
    EXPECT_TRUE(sdk::AdNetwork::Simulated()->BannerShown());
}

}  // namespace
