// The small pieces around the gateway: the reward buttons, the banner strip, the debug
// panel, the play-time reporter and the switchable log writer.
#include <gtest/gtest.h>

#include "engine/clock/Clock.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsKit.h"
#include "game/ads/Banner.h"
#include "game/ads/DebugManager.h"
#include "game/ads/LoggerW.h"
#include "game/ads/RewardButtons.h"
#include "game/ads/RuvoGAManager.h"
#include "sdk/app/AppEvents.h"
#include "sdk/device/DeviceInfo.h"
#include "sdk/ruvo/RuvoBridge.h"

namespace {

using adstest::AdsWorld;
using game::DebugManager;

using AdsButtons = AdsWorld;
using AdsDebugPanel = AdsWorld;
using AdsPlayTime = AdsWorld;

// Both buttons wait for the same rewarded video but look for it on different clocks: RewardReady
// counts frames, the self check counts seconds. Either one may therefore lag behind the gateway's
// own readiness, and the test pins down by how much.
TEST_F(AdsButtons, RewardReadyChecksEvery91stFrameAndSelfCheckEveryTwoSeconds) {
    game::MAXAdsManager* ads = MakeGateway();
    engine::GameObject* a = w().CreateGameObject("A");
    auto* buttonA = a->AddComponent<engine::Button>();
    a->AddComponent<game::RewardReady>();
    engine::GameObject* b = w().CreateGameObject("B");
    auto* buttonB = b->AddComponent<engine::Button>();
    auto* check = b->AddComponent<game::RewardedAdsButtonSelfCheck>();
    w().Step(adstest::kFrame);
    // No video has loaded after a single frame, so neither button may be pressed yet.
    EXPECT_FALSE(buttonA->interactable);
    EXPECT_FALSE(buttonB->interactable);
    // The test never assigns _adButton; the component has to find the Button on its own object by
    // the first frame.
    EXPECT_EQ(check->_adButton.get(), buttonB);
    // The video is loaded after about 1.2 s (72 frames).
    Run(1.3f);
    ASSERT_TRUE(ads->RewardedAdsIsReady());
    // The gateway is ready, yet only 79 frames have run, so button A stays off until its next
    // check.
    EXPECT_FALSE(buttonA->interactable);
    int frames = 1 + 78;  // frames run so far
    // Stepping frame by frame gives the exact frame of the change. The limit of 200 turns a button
    // that stays off into a failed check instead of an endless loop.
    while (!buttonA->interactable && frames < 200) {
        w().Step(adstest::kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 91);
    EXPECT_FALSE(buttonB->interactable);  // its two seconds are not over
    // Frame 91 is about 1.52 s in; another 0.75 s brings the total to about 2.27 s, just past the
    // two-second check.
    Run(0.75f);
    EXPECT_TRUE(buttonB->interactable);
}

TEST_F(AdsButtons, SelfCheckWithoutAButtonWarnsEveryFrame) {
    MakeGateway();
    w().CreateGameObject("NoButton")->AddComponent<game::RewardedAdsButtonSelfCheck>();
    engine::LogCapture log;
    Run(0.1f);
    // A tenth of a second is six frames. Asking for five leaves room for one frame without a
    // warning while still telling a warning per frame from a single one.
    EXPECT_GE(log.Count("_adButton not detected."), 5u);
}

TEST_F(AdsButtons, BannerStripIsTheWidthPlus640AndASixthHigh) {
    // The width is 1080 + 640 = 1720. The height starts from 168.75, which is 1080 / 6.4, and is
    // rounded down before the 25 is added.
    engine::Vector2 s = game::Banner::StripSize(1080.f);
    EXPECT_FLOAT_EQ(s.x, 1720.f);
    EXPECT_FLOAT_EQ(s.y, 193.f);  // floor(168.75) + 25
    engine::GameObject* go = w().CreateGameObject("Banner");
    auto* rect = go->AddComponent<engine::RectTransform>();
    auto* banner = go->AddComponent<game::Banner>();
    // The strip to resize is handed over before the first frame, because the size is checked after
    // just one step.
    banner->banner.Reset(rect);
    w().Step(adstest::kFrame);
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 1720.f);
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, 193.f);
}

// A value in force is shown under one heading only, and the other two get a dash. The remote copy
// is compared before the default, which matters when both are equal.
TEST_F(AdsDebugPanel, ValueLabelsTellRemoteDefaultOrNeither) {
    struct Case {
        float inForce, remote, def;
        const char *ab, *rem, *defl;
    };
    // In order: 15 matches the remote copy; 50 matches the default; 60 matches both and counts as
    // remote; 120 matches neither and lands in the first label.
    for (Case c : {Case{15, 15, 50, "-", "15.0", "-"}, Case{50, 15, 50, "-", "-", "50.0"},
                   Case{60, 60, 60, "-", "60.0", "-"}, Case{120, 50, 50, "120.0", "-", "-"}}) {
        SCOPED_TRACE(c.inForce);
        DebugManager::ValueLabels l = DebugManager::LabelsFor(c.inForce, c.remote, c.def);
        EXPECT_EQ(l.ab, c.ab);
        EXPECT_EQ(l.remote, c.rem);
        EXPECT_EQ(l.def, c.defl);
    }
}

TEST_F(AdsDebugPanel, ClocksBannerHistoryAndTheRewardButton) {
    engine::GameObject* go = w().CreateGameObject("DebugManager");
    // Holding the lifecycle keeps the panel's start-up from running while its text fields are
    // still being assigned one by one below.
    w().HoldLifecycle();
    auto* debug = go->AddComponent<DebugManager>();
    auto text = [&](const char* name) {
        return w().CreateGameObject(name, go->transform())->AddComponent<engine::Text>();
    };
    debug->Inter_time.Reset(text("Inter"));
    debug->Banner_hist.Reset(text("Hist"));
    debug->reward.Reset(text("Reward"));
    debug->interab.Reset(text("interab"));
    debug->AdsProvider.Reset(text("Provider"));
    engine::GameObject* panel = w().CreateGameObject("Panel", go->transform());
    // The panel starts hidden, so the first click further down opens it and the second closes it.
    panel->SetActive(false);
    debug->debugPanel.Reset(panel);
    w().ReleaseLifecycle({go});
    MakeGateway();
    Run(2.f);

    EXPECT_EQ(debug->Inter_time->text, DebugManager::F1(debug->interTime));
    // No interstitial has been shown, so the counter simply holds the two seconds that were run.
    EXPECT_NEAR(debug->interTime, 2.f, 0.05f);
    // Each call records the time since the previous one. Four calls against room for three push
    // out the first entry, leaving 2, 3 and 4 seconds, oldest first, each followed by two
    // underscores.
    for (float gap : {1.f, 2.f, 3.f, 4.f}) {
        Run(gap);
        debug->setBannerTime();
    }
    w().Step(adstest::kFrame);
    EXPECT_EQ(debug->timeQueue.size(), 3u);  // the oldest went
    EXPECT_EQ(debug->Banner_hist->text, "2.0__3.0__4.0__");

    // Opening the panel fills the labels: the interstitial value 120 is neither copy.
    debug->onClickDebugPanel();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(debug->interab->text, "120.0");
    EXPECT_EQ(debug->AdsProvider->text, "MAX");
    debug->onClickDebugPanel();
    EXPECT_FALSE(panel->activeSelf());

    debug->showReward();
    // The text changes colour only some time after the call, so the test waits for blue to drop,
    // for at most 8 s.
    ASSERT_TRUE(RunUntil([&] { return debug->reward->color.b < 0.5f; }, 8.f));
    EXPECT_NEAR(debug->reward->color.g, 0.92156863f, 1e-6f);
    // The highlight is temporary: within 2.1 s the text has its full blue back.
    Run(2.1f);
    EXPECT_FLOAT_EQ(debug->reward->color.b, 1.f);
}

// The bridge's recorder keeps every call as a line of text, so the test can compare both the
// content and the order of the messages. A message is opened by CreateMsg, filled, posted and then
// completed.
TEST_F(AdsPlayTime, StartAndQuitMessagesInTheirOrder) {
    sdk::RuvoBridge::Install(nullptr);
    sdk::DeviceInfo::Reset();
    engine::Clock::SetFixedStart(*engine::Clock::Parse("2026-01-01 12:00:00"));
    engine::LogCapture log;
    w().CreateGameObject("RuvoGAManager")->AddComponent<game::RuvoGAManager>();
    w().CreateGameObject("Second")->AddComponent<game::RuvoGAManager>();  // removes itself
    Run(0.1f);
    sdk::RuvoRecorder* rec = sdk::RuvoBridge::Recorder();
    std::vector<std::string> start = rec->Lines();
    // The client time is the third line from the end, before PostMsg and CompleteMsg. Its value is
    // cut out together with the closing bracket and put back into the expected list, so the list
    // checks its place but not its number.
    const std::string clientTime = start[start.size() - 3].substr(std::string("SetMsgInt(client_time,").size());
    EXPECT_EQ(start, (std::vector<std::string>{
                         "appIn=SnackyardApplication", "SetDefaultRegion()", "AppId=(hidden)", "AppId?",
                         "AppKey=(hidden)", "AppSecret=(hidden)", "InitRuvoSDK()", "CreateMsg()", "SetMsg(game_id,)",
                         "SetMsg(pack_name,com.snackyard.game)", "SetMsg(gaid,)", "SetMsg(device_category,pc)",
                         "SetMsg(enter_id,)", "SetMsgInt(client_time," + clientTime, "PostMsg(10001,101)",
                         "CompleteMsg()"}));
    // Two managers were created but one start line is logged, so the duplicate went without
    // reporting.
    EXPECT_EQ(log.Count("========== Game Start Ruvo"), 1u);
    EXPECT_TRUE(log.Contains("Ruvo GA Init Success!"));

    // 100 s of play, and the local clock is put back an hour meanwhile (a change from
    // summer time): the play time is still 100 s.
    Run(50.f);
    // 11:00:50 is one hour before the 12:00:50 the clock would show by now. A play time taken as
    // the difference of two local times would come out about an hour short.
    engine::Clock::SetFixedStart(*engine::Clock::Parse("2026-01-01 11:00:50"));
    Run(50.f);
    // Dropping the start-up lines lets the quit message begin at index 0.
    rec->Clear();
    sdk::AppEvents::NotifyQuit();
    sdk::AppEvents::NotifyQuit();  // one quit message per run
    std::vector<std::string> quit = rec->Lines();
    // Twelve lines are exactly one message, which also proves that the second quit notice added
    // nothing. It is an assertion because the checks below index up to 11.
    ASSERT_EQ(quit.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(quit.begin(), quit.begin() + 8),
              (std::vector<std::string>{"CreateMsg()", "SetMsg(game_id,)", "SetMsg(pack_name,com.snackyard.game)",
                                        "SetMsg(gaid,)", "SetMsg(device_category,pc)", "SetMsg(uin,)",
                                        "SetMsg(role_name,)", "SetMsg(role_id,)"}));
    // About 100.1 s were run in all, and the message carries whole seconds.
    EXPECT_EQ(quit[8], "SetMsgInt(allonline_time,100)");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the time open.
    EXPECT_EQ(quit[9].rfind("SetMsgInt(client_time,", 0), 0u);
    EXPECT_EQ(quit[10], "PostMsg(60001,601)");
    EXPECT_EQ(quit[11], "CompleteMsg()");
    EXPECT_TRUE(log.Contains("========== Game Quit Ruvo"));
    // The clock is shared by the whole process; later tests would otherwise go on with the fixed
    // time.
    engine::Clock::UseSystemClock();
}

TEST_F(AdsPlayTime, DeviceCategoryAndLogWriter) {
    struct Case {
        sdk::DeviceType type;
        const char* model;
        const char* category;
    };
    // The device type decides first: anything not handheld is a pc, even with an iPad model name.
    // Among handhelds the model must begin with iPad to count as a tablet, so "tablet iPad" is
    // still a phone.
    for (Case c : {Case{sdk::DeviceType::Handheld, "Pixel 8", "phone"}, Case{sdk::DeviceType::Handheld, "iPad13,4", "tablet"},
                   Case{sdk::DeviceType::Handheld, "tablet iPad", "phone"}, Case{sdk::DeviceType::Desktop, "iPad", "pc"},
                   Case{sdk::DeviceType::Console, "", "pc"}}) {
        sdk::DeviceInfo::Set(c.type, c.model);
        EXPECT_EQ(game::RuvoGAManager::DeviceCategory(), c.category) << c.model;
    }
    // The device set above is static state and has to be cleared for the tests that follow.
    sdk::DeviceInfo::Reset();

    engine::LogCapture log;
    game::LoggerW& w1 = game::LoggerW::Instance();
    EXPECT_EQ(&w1, &game::LoggerW::Instance());
    w1.Log("first");
    // A closed writer drops what it is given instead of keeping it: "second" is still absent after
    // Open. The writer is one shared instance, so it is also left open at the end.
    w1.Close();
    w1.Log("second");
    w1.Open();
    w1.Log("third");
    EXPECT_TRUE(log.Contains("first"));
    EXPECT_FALSE(log.Contains("second"));
    EXPECT_TRUE(log.Contains("third"));
}

}  // namespace
