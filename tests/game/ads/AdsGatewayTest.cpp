// The ad gateway over the simulated network: rewarded videos and their main-thread queue,
// the interstitial countdown and interval, the remote pacing values, time held still under
// full-screen ads, reloads, the app-open ad and the banner.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdsKit.h"
#include "sdk/app/AppEvents.h"
#include "support/Platform.h"

namespace {

using adstest::AdsWorld;
using game::BaseAdsManager;
using game::MAXAdsManager;
using sdk::RewardType;

using AdsGateway = AdsWorld;

// The frames a rewarded video needs: the network starts (0.2 s) and loads one (1 s).
constexpr float kUntilLoaded = 1.5f;

TEST_F(AdsGateway, FirstGatewayCountsTheLaunchAndALaterOneRemovesItself) {
    SetLaunch(4);
    engine::LogCapture log;
    MAXAdsManager* first = MakeGateway();
    Run(0.5f);
    EXPECT_EQ(BaseAdsManager::INSTANCE.get(), first);
    EXPECT_EQ(sdk::IRewardedAds::Get(), first);
    EXPECT_EQ(first->GameStartNum, 4);
    EXPECT_EQ(game::Prefs::GameStartNum(), 4);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_TRUE(sdk::Analytics::Current().IsInitialized());
    EXPECT_TRUE(log.Contains("Base Ads Manager Init Success!"));
    EXPECT_TRUE(log.Contains("Simulated SDK Init Success!"));

    MAXAdsManager* second = MakeGateway();
    Run(0.1f);
    EXPECT_EQ(BaseAdsManager::INSTANCE.get(), first);
    EXPECT_EQ(game::Prefs::GameStartNum(), 4);  // the launch is counted once
    EXPECT_EQ(w().FindObjectsOfType<MAXAdsManager>().size(), 1u);
    (void)second;
}

TEST_F(AdsGateway, GrantedRewardRunsOnceOnTheMainThreadWithTheGameHeldMeanwhile) {
    MAXAdsManager* ads = MakeGateway();
    Run(kUntilLoaded);
    ASSERT_TRUE(ads->RewardedAdsIsReady());

    std::vector<std::thread::id> ranOn;
    ads->ShowRewardAds(RewardType::GetMoney, [&] { ranOn.push_back(std::this_thread::get_id()); });
    Run(0.1f);
    // On screen: the game stands still and is silent.
    EXPECT_TRUE(net->Showing());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_TRUE(ranOn.empty());
    ASSERT_TRUE(RunUntil([&] { return !ranOn.empty(); }, 6.f));
    Run(1.f);
    ASSERT_EQ(ranOn.size(), 1u);
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_EQ(BaseAdsManager::rewardType, RewardType::Null);
    EXPECT_EQ(ads->counts.shown, 1);
    EXPECT_EQ(ads->counts.rewarded, 1);
    // The analytics event names the placement; the next video is loading again.
    bool shownEvent = false;
    for (auto& e : analytics().Events()) shownEvent |= e.text == "Show RewardedVideo Simulated Get_Money";
    EXPECT_TRUE(shownEvent);
    Run(kUntilLoaded);
    EXPECT_TRUE(ads->RewardedAdsIsReady());
}

TEST_F(AdsGateway, RewardReportedOnAnotherThreadRunsInTheNextFrame) {
    SNACK_SKIP_WITHOUT("threads to report the reward on");
    MAXAdsManager* ads = MakeGateway();
    Run(0.1f);
    int runs = 0;
    std::thread::id ranOn;
    // No video is loaded yet: the request only records what to run.
    ads->ShowRewardAds(RewardType::Upgrade, [&] {
        ++runs;
        ranOn = std::this_thread::get_id();
    });
    ads->_loopInterstitialTimer = 50.f;
    std::thread network([ads] { ads->HandOverReward(); });
    network.join();
    EXPECT_EQ(runs, 0);  // only queued
    EXPECT_EQ(BaseAdsManager::rewardType, RewardType::Null);
    w().Step(adstest::kFrame);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_LT(ads->_loopInterstitialTimer, 0.1f);  // a reward counts as an interstitial
    // A second report of the same reward grants nothing.
    ads->HandOverReward();
    w().Step(adstest::kFrame);
    EXPECT_EQ(runs, 1);
}

TEST_F(AdsGateway, VideoClosedBeforeItsEndGrantsNothing) {
    net->options.autoClose = false;
    MAXAdsManager* ads = MakeGateway();
    Run(kUntilLoaded);
    bool granted = false;
    ads->ShowRewardAds(RewardType::GetBuff, [&] { granted = true; });
    Run(2.f);
    ASSERT_TRUE(net->Showing());
    net->Close();
    Run(1.f);
    EXPECT_FALSE(granted);
    EXPECT_EQ(BaseAdsManager::rewardType, RewardType::GetBuff);  // until the next request
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_EQ(ads->counts.rewarded, 0);
}

TEST_F(AdsGateway, WithoutAVideoNothingIsShownAndNothingGranted) {
    engine::LogCapture log;
    MAXAdsManager* ads = MakeGateway();
    bool granted = false;
    ads->ShowRewardAds(RewardType::DoubleMoney, [&] { granted = true; });
    Run(8.f);
    EXPECT_FALSE(granted);
    EXPECT_EQ(net->shows, 0);
    EXPECT_TRUE(log.Contains("Reward is Loaded? :False DoubleMoney"));
    EXPECT_FALSE(log.Contains("Show reward ads success!"));
}

TEST_F(AdsGateway, ShowThatFailsOnScreenGivesTheGameItsTimeBack) {
    net->options.failShow = true;
    MAXAdsManager* ads = MakeGateway();
    Run(kUntilLoaded);
    bool granted = false;
    ads->ShowRewardAds(RewardType::GetMoney, [&] { granted = true; });
    Run(0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_FALSE(granted);
    EXPECT_EQ(ads->counts.failed, 1);
    // Same for an interstitial.
    Run(kUntilLoaded);
    ads->ShowInterstitial();
    Run(0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_EQ(ads->counts.failed, 2);
}

TEST_F(AdsGateway, FailedLoadsRetryAfterGrowingPauses) {
    struct Case {
        int attempt;
        float seconds;
    };
    for (Case c : {Case{1, 2}, Case{2, 4}, Case{3, 8}, Case{4, 16}, Case{5, 32}, Case{6, 64}, Case{7, 64}, Case{20, 64}})
        EXPECT_EQ(MAXAdsManager::RetryDelay(c.attempt), c.seconds) << c.attempt;

    net->options.failLoad = true;
    MAXAdsManager* ads = MakeGateway();
    Run(1.3f);  // the first loads of both loaders fail together
    EXPECT_EQ(ads->retryAttempt, 2);
    const int loads = net->loads;
    Run(3.0f);  // the interstitial's retry (2 s after its failure) came, the video's (4 s) not yet
    EXPECT_EQ(net->loads, loads + 1);
    // A load that works resets the shared count.
    net->options.failLoad = false;
    ASSERT_TRUE(RunUntil([&] { return ads->retryAttempt == 0; }, 80.f));
}

TEST_F(AdsGateway, NoInterstitialCountdownInTheFirstTwoLaunches) {
    for (int launch : {1, 2, 3}) {
        SCOPED_TRACE(launch);
        world = std::make_unique<engine::World>();
        SetLaunch(launch);
        MAXAdsManager* ads = MakeGateway();
        MakeCountDown();
        bool panelSeen = false;
        for (float t = 0; t < 130.f; t += adstest::kFrame) {
            w().Step(adstest::kFrame);
            panelSeen |= countDownPanel->activeSelf();
        }
        EXPECT_EQ(panelSeen, launch == 3);
        EXPECT_EQ(ads->counts.shown, launch == 3 ? 1 : 0);
    }
}

TEST_F(AdsGateway, CountdownShowsFiveToZeroThenTheInterstitial) {
    SetLaunch(3);
    MAXAdsManager* ads = MakeGateway();
    game::CountDownManger* countDown = MakeCountDown();
    Run(5.f);
    EXPECT_FLOAT_EQ(countDown->MaxTime, 121.f);  // INTER_ADS + 1, set 4.5 s after start
    std::vector<std::string> texts;
    float fillAtThree = -1;
    double shownAt = -1;
    for (float t = 0; t < 130.f && shownAt < 0; t += adstest::kFrame) {
        w().Step(adstest::kFrame);
        if (countDownPanel->activeSelf() && (texts.empty() || texts.back() != label->text)) texts.push_back(label->text);
        if (countDownPanel->activeSelf() && label->text == "2" && fillAtThree < 0) fillAtThree = fill->fillAmount;
        if (ads->counts.shown > 0) shownAt = engine::Time::time();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_NEAR(fillAtThree, (5.f - 2.99f) / 4.f, 0.02f);  // (OnUITime - Timer) / 4 as "2" appears
    EXPECT_NEAR(shownAt, 4.5 + 121.0, 0.1);
    EXPECT_FALSE(countDownPanel->activeSelf());
    EXPECT_NEAR(countDown->Timer, 121.f, 0.1f);  // and the next round begins
}

TEST_F(AdsGateway, RewardRequestRestartsTheCountdownAndTheRewardPostponesTheInterstitial) {
    SetLaunch(3);
    MAXAdsManager* ads = MakeGateway();
    game::CountDownManger* countDown = MakeCountDown();
    ASSERT_TRUE(RunUntil([&] { return ads->counts.shown == 1; }, 130.f));  // the first interstitial
    ASSERT_TRUE(RunUntil([&] { return engine::Time::timeScale() == 1.f; }, 10.f));
    Run(10.f);
    bool granted = false;
    ads->ShowRewardAds(RewardType::GetMoney, [&] { granted = true; });
    EXPECT_FLOAT_EQ(countDown->Timer, countDown->MaxTime);  // a fresh 121 s
    ASSERT_TRUE(RunUntil([&] { return granted; }, 10.f));
    const double rewardAt = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return ads->counts.shown == 3; }, 400.f));
    EXPECT_GE(engine::Time::time() - rewardAt, 120.0);
}

TEST_F(AdsGateway, RemoteIntervalOf60TakesHoldAtTheNextFrameAndTheNextRestaurantStart) {
    SetLaunch(3);
    MAXAdsManager* ads = MakeGateway();
    game::CountDownManger* countDown = MakeCountDown();
    Run(6.f);
    EXPECT_FLOAT_EQ(ads->LoopInterstitialCD, 120.f);
    analytics().SetRemoteConfigs({{"INTER_ADS", "60"}});
    EXPECT_FLOAT_EQ(BaseAdsManager::INTER_ADS, 60.f);
    w().Step(adstest::kFrame);
    EXPECT_FLOAT_EQ(ads->LoopInterstitialCD, 60.f);
    EXPECT_LT(ads->_loopInterstitialTimer, 0.1f);
    // The running countdown keeps its length; the next restaurant start shortens the next.
    EXPECT_FLOAT_EQ(countDown->MaxTime, 121.f);
    const float timer = countDown->Timer;
    countDown->ReSetTime();
    EXPECT_FLOAT_EQ(countDown->MaxTime, 61.f);
    EXPECT_FLOAT_EQ(countDown->Timer, timer);
}

TEST_F(AdsGateway, RemoteValuesThatWouldShowAnAdEveryFrameAreIgnored) {
    MakeGateway();
    Run(0.1f);
    for (const char* bad : {"0", "-5", "abc", "nan", "inf", ""}) {
        SCOPED_TRACE(bad);
        engine::LogCapture log;
        analytics().SetRemoteConfigs({{"INTER_ADS", bad}, {"FORCE_ADS", bad}, {"AFK_ADS", bad}});
        analytics().SetRemoteConfigs({{"INTER_ADS", bad}, {"FORCE_ADS", bad}, {"AFK_ADS", bad}});
        EXPECT_FLOAT_EQ(BaseAdsManager::INTER_ADS, 120.f);
        EXPECT_FLOAT_EQ(BaseAdsManager::FORCE_ADS, 60.f);
        EXPECT_FLOAT_EQ(BaseAdsManager::AFK_ADS, 20.f);
        EXPECT_EQ(log.Count("Remote config \"INTER_ADS\""), 1u);  // said once
    }
    // Whole numbers only where the game reads whole numbers; good values still count.
    analytics().SetRemoteConfigs({{"INTER_ADS", "90.5"}, {"FORCE_ADS", "12.5"}, {"START_ADS_LV", "5"}});
    EXPECT_FLOAT_EQ(BaseAdsManager::INTER_ADS, 90.5f);
    EXPECT_FLOAT_EQ(BaseAdsManager::FORCE_ADS, 60.f);
    EXPECT_EQ(BaseAdsManager::START_ADS_LV, 5);
}

int OpenAppShowEvents(const sdk::LocalAnalytics& a) {
    int n = 0;
    for (auto& e : a.Events()) n += e.text == "Show Interstitial Simulated OpenApp";
    return n;
}

TEST_F(AdsGateway, AppOpenAdAtLaunchAndOnlyWhenTheWindowCameBackNotAfterThePlayersPause) {
    engine::LogCapture log;
    MAXAdsManager* ads = MakeGateway(true);
    ASSERT_TRUE(RunUntil([&] { return net->Showing(); }, 3.f));
    EXPECT_EQ(net->ShowingFormat(), sdk::AdFormat::AppOpen);
    EXPECT_EQ(MAXAdsManager::AppOpenTitle(), "Welcome");  // the first launch: nobody to welcome back
    Run(0.1f);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(OpenAppShowEvents(analytics()), 1);
    ASSERT_TRUE(RunUntil([&] { return engine::Time::timeScale() == 1.f; }, 7.f));
    Run(3.f);  // the next one has loaded
    EXPECT_EQ(ads->counts.shown, 1);

    // P or Esc and on again: the game never left the screen.
    sdk::AppEvents::NotifyPause(true);
    sdk::AppEvents::NotifyPause(false);
    Run(0.1f);
    EXPECT_FALSE(net->Showing());
    EXPECT_FALSE(log.Contains("App Open Show1111"));

    // The window loses the focus, the game stops; the focus comes back while the player's
    // own pause still holds; play goes on only with P: that is the return.
    sdk::AppEvents::NotifyFocus(false);
    sdk::AppEvents::NotifyPause(true);
    sdk::AppEvents::NotifyFocus(true);
    Run(0.1f);
    EXPECT_FALSE(net->Showing());
    sdk::AppEvents::NotifyPause(false);
    EXPECT_TRUE(log.Contains("App Open Show1111"));
    Run(0.1f);
    EXPECT_TRUE(net->Showing());
    EXPECT_EQ(ads->counts.shown, 2);
    EXPECT_EQ(MAXAdsManager::AppOpenTitle(), "Welcome back");
}

TEST_F(AdsGateway, AppOpenAdRefusedUnderARewardedVideoLeavesTheGameStillAndSendsNoShow) {
    MAXAdsManager* ads = MakeGateway(true);
    ASSERT_TRUE(RunUntil([&] { return net->Showing(); }, 3.f));
    net->Close();
    Run(kUntilLoaded + 1.f);  // both the next app-open ad and a video have loaded
    ASSERT_TRUE(ads->RewardedAdsIsReady());
    ads->ShowRewardAds(RewardType::GetMoney, [] {});
    Run(0.1f);
    ASSERT_EQ(net->ShowingFormat(), sdk::AdFormat::Rewarded);
    const int shows = OpenAppShowEvents(analytics());

    // Away and back while the video plays: the network refuses the app-open ad.
    sdk::AppEvents::NotifyFocus(false);
    sdk::AppEvents::NotifyPause(true);
    sdk::AppEvents::NotifyFocus(true);
    sdk::AppEvents::NotifyPause(false);
    Run(0.5f);
    EXPECT_EQ(net->ShowingFormat(), sdk::AdFormat::Rewarded);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_EQ(OpenAppShowEvents(analytics()), shows);
    // The video's own end gives the time back.
    ASSERT_TRUE(RunUntil([&] { return engine::Time::timeScale() == 1.f; }, 7.f));
    EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(AdsGateway, BannerComesFiveSecondsAfterEverySceneLoad) {
    engine::Assets::SetRoot(std::string(SNACK_SOURCE_DIR) + "/tests/game/ads/data");
    engine::LogCapture log;
    MakeGateway();
    Run(1.5f);
    EXPECT_FALSE(net->BannerShown());  // made hidden
    ASSERT_TRUE(engine::SceneManager::LoadScene("Game_1"));
    Run(4.9f);
    EXPECT_FALSE(net->BannerShown());
    Run(0.2f);
    EXPECT_TRUE(net->BannerShown());
    EXPECT_TRUE(log.Contains("Show Banner Success!"));
    // The gateway came along; a second one in the next scene would go.
    EXPECT_TRUE(BaseAdsManager::INSTANCE);
    engine::Assets::SetRoot("");
}

TEST_F(AdsGateway, ForceRoutineShowsAnInterstitialEveryForceAdsSeconds) {
    MAXAdsManager* ads = MakeGateway();
    MakeCountDown();
    Run(kUntilLoaded);
    EXPECT_FLOAT_EQ(BaseAdsManager::FORCE_ADS, 60.f);
    const double start = engine::Time::time();
    ads->showForceInterstitial();
    ads->showForceInterstitial();  // already running: no second routine
    std::set<std::string> labels;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (countDownPanel->activeSelf()) labels.insert(label->text);
            return ads->counts.shown == 1;
        },
        70.f));
    EXPECT_NEAR(engine::Time::time() - start, 59.9, 0.1);
    EXPECT_EQ(labels, (std::set<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(ads->crunning);  // the next cycle began
    ads->stopForceInterstitial();
    EXPECT_FALSE(ads->crunning);
}

TEST_F(AdsGateway, ConnectivityCheckWithoutAnAddressFailsCleanly) {
    MAXAdsManager* ads = MakeGateway();
    ads->connectivityCheckUrl.clear();
    int answers = 0;
    bool online = true;
    ads->CheckInternetConnection([&](bool ok) {
        ++answers;
        online = ok;
    });
    // The request runs on a thread of its own: frames go by at the pace of real ones.
    for (int i = 0; i < 200 && answers == 0; ++i) {
        w().Step(adstest::kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(online);
}

}  // namespace
