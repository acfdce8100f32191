// The local analytics' file of events and its remote configs from the settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "sdk/analytics/Analytics.h"
#include "support/TempFolder.h"

namespace {

std::string Scratch(const std::string& name) { return testsupport::FreshFolder("analytics-" + name); }

TEST(AnalyticsFile, EveryEventIsOneJsonLine) {
    std::string dir = Scratch("events");
    sdk::LocalAnalytics a;
    a.WriteTo(dir + "/analytics.jsonl");
    a.AddAdEvent(sdk::AdAction::Show, sdk::AdType::RewardedVideo, "Simulated", "Get_Money");
    a.AddProgressionEvent(sdk::ProgressionStatus::Start, "Level_1_Counter_AreaLevel_2");
    // The file is read while `a` is still alive, so each event has to reach the disk when it is
    // added and not when the analytics object is destroyed.
    std::ifstream in(dir + "/analytics.jsonl");
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "ad");
    // The text is the arguments in call order, joined by single spaces, with the enum values
    // written as their names.
    EXPECT_EQ(lines[0]["text"], "Show RewardedVideo Simulated Get_Money");
    EXPECT_TRUE(lines[0]["time"].is_number_integer());
    EXPECT_EQ(lines[1]["kind"], "progression");
    std::filesystem::remove_all(dir);
}

TEST(AnalyticsFile, UnwritableFileIsReportedOnceAndEventsAreKept) {
    sdk::LocalAnalytics a;
    // The parent folder does not exist, so the file cannot be opened.
    a.WriteTo("/nonexistent-folder-for-snackyard/analytics.jsonl");
    // The capture begins after WriteTo, so the single message counted comes from adding the
    // events: the first failure is logged, the second stays quiet.
    engine::LogCapture log;
    a.AddAdEvent(sdk::AdAction::Show, sdk::AdType::Banner, "Simulated", "Banner");
    a.AddAdEvent(sdk::AdAction::Clicked, sdk::AdType::Banner, "Simulated", "Banner");
    EXPECT_EQ(log.Count("cannot write"), 1u);
    EXPECT_EQ(a.Events().size(), 2u);
}

TEST(AnalyticsFile, RemoteConfigsFromTheSettingsFile) {
    sdk::LocalAnalytics a;
    int updates = 0;
    // Registered before the load, so the counter sees each update from the first one on.
    a.OnRemoteConfigsUpdated([&] { ++updates; });
    std::string error;
    ASSERT_TRUE(a.LoadRemoteConfigs(engine::Assets::Root() + "/settings/remote-config.json", &error)) << error;
    EXPECT_EQ(updates, 1);
    // "x" is the fallback for a missing name; getting "120" shows that the value came from the
    // file.
    EXPECT_EQ(a.GetRemoteConfigsValueAsString("INTER_ADS", "x"), "120");
    EXPECT_EQ(a.GetRemoteConfigsValueAsString("FORCE_ADS", "x"), "60");

    // A file with anything but texts changes nothing.
    std::string dir = Scratch("remote");
    // The number 60 is deliberately not a string. Had the load been applied in part, the value
    // checked below would no longer be "120".
    std::ofstream(dir + "/bad.json") << R"({"INTER_ADS": 60})";
    EXPECT_FALSE(a.LoadRemoteConfigs(dir + "/bad.json", &error));
    EXPECT_NE(error.find("\"INTER_ADS\" is not text"), std::string::npos) << error;
    EXPECT_EQ(a.GetRemoteConfigsValueAsString("INTER_ADS", "x"), "120");
    EXPECT_FALSE(a.LoadRemoteConfigs(dir + "/missing.json", &error));
    // Neither failed load may notify: the count stays at the 1 from the good file.
    EXPECT_EQ(updates, 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
