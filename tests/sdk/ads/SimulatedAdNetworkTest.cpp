// The simulated ad network: loads after a delay, shows with a countdown, grants a reward
// only after the countdown (on the thread that closes the ad), and fails where it is told to.
#include <gtest/gtest.h>

#include <string>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <thread>
#include <vector>

#include "engine/scene/Assets.h"
#include "sdk/ads/AdsSettings.h"
#include "sdk/ads/SimulatedAdNetwork.h"

namespace {

using sdk::AdFormat;
using sdk::SimulatedAdNetwork;

// Every notification of one format, in order, with the thread each came on.
struct Recorder {
    // Entry i here belongs to entry i of `threads`; the two vectors only grow together, in `note`.
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    // The handlers capture this Recorder by pointer, so it has to stay where it is, neither moved
    // nor destroyed, while the network can still call them.
    sdk::AdHandlers Handlers() {
        sdk::AdHandlers h;
        // Each handler below gets its own copy of `note`, but the copies share one `this`, so
        // notifications of different kinds land in one list in the order they came.
        auto note = [this](std::string what) {
            events.push_back(std::move(what));
            threads.push_back(std::this_thread::get_id());
        };
        h.onLoaded = [note](const std::string&) { note("loaded"); };
        h.onLoadFailed = [note](const std::string&, const std::string&) { note("loadFailed"); };
        h.onDisplayed = [note](const std::string&) { note("displayed"); };
        h.onHidden = [note](const std::string&) { note("hidden"); };
        h.onDisplayFailed = [note](const std::string&, int) { note("displayFailed"); };
        h.onRewardReceived = [note](const std::string&) { note("reward"); };
        return h;
    }
};

// Drives the network's clock by hand, so seconds of ad time pass without real waiting. It steps
// until the sum reaches `seconds`, so it can overshoot by up to one `dt`: 0.1 s takes six steps of
// 1/60 s, or seven if rounding leaves the sum just short.
void Ticks(SimulatedAdNetwork& n, double seconds, double dt = 1.0 / 60.0) {
    for (double t = 0; t < seconds; t += dt) n.Tick(dt);
}

// One course a rewarded video can take. `events` is the complete expected sequence, so an extra or
// a repeated notification fails the case as surely as a missing one.
struct ShowCase {
    const char* name;
    SimulatedAdNetwork::Options options;
    bool closeEarly;
    std::vector<std::string> events;
};

TEST(SimulatedAdNetwork, RewardedVideoFromLoadToHidden) {
    SimulatedAdNetwork::Options failShow;
    failShow.failShow = true;
    SimulatedAdNetwork::Options failLoad;
    failLoad.failLoad = true;
    // With autoClose off, the ad waits for the test to call Close.
    SimulatedAdNetwork::Options manual;
    manual.autoClose = false;
    // The reward appears only in the row that runs to the end. In the last row nothing was loaded,
    // and Show still has to answer, with displayFailed, so that a caller waiting for an outcome
    // gets one.
    const std::vector<ShowCase> cases = {
        {"watched to the end", {}, false, {"loaded", "displayed", "reward", "hidden"}},
        {"closed early", manual, true, {"loaded", "displayed", "hidden"}},
        {"breaks down on screen", failShow, false, {"loaded", "displayed", "displayFailed"}},
        {"nothing to show", failLoad, false, {"loadFailed", "displayFailed"}},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAdNetwork net(c.options);
        Recorder r;
        bool started = false;
        // Set before Initialize so that the notification cannot be missed; the 0.3 s of ticks
        // after it must be enough for it to arrive.
        net.SetInitializedHandler([&] { started = true; });
        net.Initialize();
        Ticks(net, 0.3);
        ASSERT_TRUE(started);
        // The handlers go in before Load, because the first event expected in each case is the
        // outcome of the load.
        net.SetHandlers(AdFormat::Rewarded, r.Handlers());
        net.Load(AdFormat::Rewarded, "");
        // The two waits bracket the load time: not ready after about 0.9 s, ready after about 1.1
        // s. A change of the simulated delay beyond these bounds breaks the test.
        Ticks(net, 0.9);
        EXPECT_FALSE(net.IsReady(AdFormat::Rewarded, ""));
        Ticks(net, 0.2);
        EXPECT_EQ(net.IsReady(AdFormat::Rewarded, ""), !c.options.failLoad);
        net.Show(AdFormat::Rewarded, "");
        // Six seconds outlast the whole countdown, while two seconds stop in the middle of it.
        Ticks(net, c.closeEarly ? 2.0 : 6.0);
        if (c.closeEarly) {
            // Two seconds into a countdown of five leave 5 - 2 = 3. The tolerance of 0.05 allows
            // for about three ticks of 1/60 s.
            EXPECT_NEAR(net.SecondsLeft(), 3.0, 0.05);
            net.Close();
            Ticks(net, 0.1);
        }
        EXPECT_FALSE(net.Showing());
        EXPECT_EQ(r.events, c.events);
        // Everything, the reward included, comes on the game's thread: closing makes no thread.
        for (size_t i = 0; i < r.events.size(); ++i)
            EXPECT_EQ(r.threads[i], std::this_thread::get_id()) << r.events[i];
    }
}

// The interstitial is loaded too, so its refusal comes from the rewarded video already on screen
// and not from a lack of anything to show.
TEST(SimulatedAdNetwork, OneFullScreenAdAtATimeAndTheBannerOnlyWhenShown) {
    SimulatedAdNetwork net;
    Recorder inter;
    net.SetHandlers(AdFormat::Interstitial, inter.Handlers());
    net.Load(AdFormat::Interstitial, "");
    net.Load(AdFormat::Rewarded, "");
    Ticks(net, 1.1);
    // The order of the two calls decides the outcome: the first takes the screen, and the second
    // is refused at once instead of being queued.
    net.Show(AdFormat::Rewarded, "");
    net.Show(AdFormat::Interstitial, "");  // another is on screen
    Ticks(net, 0.1);
    EXPECT_EQ(inter.events, (std::vector<std::string>{"loaded", "displayFailed"}));
    EXPECT_EQ(net.ShowingFormat(), AdFormat::Rewarded);

    EXPECT_FALSE(net.BannerShown());
    // Creating a banner must not put it on screen, and hiding one that was never shown must leave
    // it hidden; only ShowBanner changes the state.
    net.CreateBanner("");
    net.HideBanner("");
    EXPECT_FALSE(net.BannerShown());
    net.ShowBanner("");
    EXPECT_TRUE(net.BannerShown());
}

TEST(AdsSettings, TheShippedFileHoldsEverySettingAndNoKey) {
    sdk::AdsSettings s;
    std::string error;
    ASSERT_TRUE(sdk::AdsSettings::Load(s, &error)) << error;
    EXPECT_TRUE(s.sdkKey.empty());
    EXPECT_TRUE(s.rewardedAppId.empty());
    // A well-formed key has 86 characters. The second sample is 80 + 6 = 86 and adds digits and an
    // underscore; the third is one short; the last has the right length, 85 + 1, so the hyphen
    // alone must make it fail.
    EXPECT_TRUE(sdk::AdsSettings::IsWellFormedSdkKey(std::string(86, 'a')));
    EXPECT_TRUE(sdk::AdsSettings::IsWellFormedSdkKey(std::string(80, 'Z') + "0_9xyz"));
    EXPECT_FALSE(sdk::AdsSettings::IsWellFormedSdkKey(std::string(85, 'a')));
    EXPECT_FALSE(sdk::AdsSettings::IsWellFormedSdkKey(std::string(85, 'a') + "-"));
}

// Both faults are expected in one message, so Load has to carry on after the first one. It returns
// false and still fills in the settings that were good.
TEST(AdsSettings, BadFilesNameTheKeyButNeverTheValue) {
    std::string dir = std::string(SNACK_SOURCE_DIR) + "/tests/sdk/ads/data";
    engine::Assets::SetRoot(dir);
    sdk::AdsSettings s;
    std::string error;
    EXPECT_FALSE(sdk::AdsSettings::Load(s, &error));
    EXPECT_NE(error.find("\"sdkKey\" is not text"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown setting \"apiKey\""), std::string::npos) << error;
    EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
    EXPECT_EQ(s.rewardedAppId, "unit-r");  // the good ones are kept
    // The root is static and outlives this test, so it is changed back before another test loads
    // its settings.
    engine::Assets::SetRoot("");
}

// A settings file broken inside a string (cut short, a bad escape, a raw line break) or
// with a key pasted as a name: the message names the file and the place, and never shows
// what the file holds.
TEST(AdsSettings, ABrokenStringIsReportedByPlaceNeverByContent) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::string root = (std::filesystem::temp_directory_path() / ("snack-settings-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(root + "/settings");
    const std::string secret = "SECJUKb8p4n8b9y9l7m8u7a5l3i2t6g2m2q1h0l3k0c5n4d5s5a9t9n1l2n6k4h3z1";
    // The last case is valid JSON, so there the check for unknown names has to hold the text back,
    // although the test above expects a name like "apiKey" to be quoted.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"unterminated", "{\"sdkKey\": \"" + secret},
        {"bad escape", "{\"sdkKey\": \"" + secret + "\\q\"}"},
        {"line break inside", "{\"sdkKey\": \"" + secret + "\n\"}"},
        {"bad literal", "{\"sdkKey\": " + secret + "}"},
        {"key pasted as a name", "{\"" + secret + "\": \"x\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(root + "/settings/ads.json", std::ios::trunc) << c.text;
        engine::Assets::SetRoot(root);
        sdk::AdsSettings s;
        std::string error;
        EXPECT_FALSE(sdk::AdsSettings::Load(s, &error));
        EXPECT_NE(error.find(root + "/settings/ads.json"), std::string::npos) << error;
        EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
        // These characters follow "SECRET" in the text, so a message that drops only the beginning
        // of the key is caught as well.
        EXPECT_EQ(error.find("a8f3"), std::string::npos) << error;
    }
    engine::Assets::SetRoot("");
    std::filesystem::remove_all(root);
}

}  // namespace
