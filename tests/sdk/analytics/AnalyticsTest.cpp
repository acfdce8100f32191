/*
 * Drives the analytics through the shared Current() instance and inspects the outcome through
 * Local(), which reaches the same object. Since that instance is global, each test calls
 * Install(nullptr) first to start from empty events and configs, and again last so that nothing
 * leaks into later tests.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "sdk/analytics/Analytics.h"

using sdk::Analytics;

TEST(Analytics, LocalImplementationLogsAndKeepsEvents) {
    Analytics::Install(nullptr);
    auto* local = Analytics::Local();
    ASSERT_NE(local, nullptr);
    engine::LogCapture log;
    Analytics::Current().Initialize();
    Analytics::Current().Initialize();
    EXPECT_TRUE(Analytics::Current().IsInitialized());
    EXPECT_EQ(local->initializeCalls, 2);
    // Both calls are counted, but only the first one logs.
    EXPECT_EQ(log.Count("Analytics: initialised"), 1u);

    Analytics::Current().AddProgressionEvent(sdk::ProgressionStatus::Start, "Level_1_Counter_AreaLevel_2");
    Analytics::Current().AddAdEvent(sdk::AdAction::Show, sdk::AdType::Interstitial, "Local", "Interstitial");
    ASSERT_EQ(local->Events().size(), 2u);
    EXPECT_EQ(local->Events()[0].kind, "progression");
    EXPECT_EQ(local->Events()[0].text, "Start Level_1_Counter_AreaLevel_2");
    EXPECT_EQ(local->Events()[1].text, "Show Interstitial Local Interstitial");
    EXPECT_TRUE(log.Contains("Start Level_1_Counter_AreaLevel_2"));
    Analytics::Install(nullptr);
}

TEST(Analytics, RemoteConfigsFallBackToTheDefaultTextAndNotifyOnUpdate) {
    Analytics::Install(nullptr);
    auto& a = Analytics::Current();
    EXPECT_EQ(a.GetRemoteConfigsValueAsString("INTER_ADS", "45"), "45");
    int calls = 0;
    int id = a.OnRemoteConfigsUpdated([&] { ++calls; });
    Analytics::Local()->SetRemoteConfigs({{"INTER_ADS", "30"}});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a.GetRemoteConfigsValueAsString("INTER_ADS", "45"), "30");
    // An update that lacks the key still gives the caller's default.
    EXPECT_EQ(a.GetRemoteConfigsValueAsString("AFK_ADS", "0"), "0");
    a.RemoveRemoteConfigsListener(id);
    // The new set replaces the old one whole, so INTER_ADS goes from "30" back to the default
    // "45", while the removed listener leaves calls at 1.
    Analytics::Local()->SetRemoteConfigs({});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a.GetRemoteConfigsValueAsString("INTER_ADS", "45"), "45");
    Analytics::Install(nullptr);
}
