/*
 * Checks that light pulses go to whichever haptics implementation is installed, and that the
 * headless count restarts at each install.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "sdk/haptics/Haptics.h"

namespace {

TEST(Haptics, HeadlessCountsPulsesAndInstallResets) {
    sdk::Haptics::Install(nullptr);
    EXPECT_EQ(sdk::Haptics::HeadlessCount(), 0);
    sdk::Haptics::LightImpact();
    sdk::Haptics::LightImpact();
    EXPECT_EQ(sdk::Haptics::HeadlessCount(), 2);

    sdk::Haptics::Install(std::make_unique<sdk::LogHaptics>());
    engine::LogCapture log;
    sdk::Haptics::LightImpact();
    EXPECT_TRUE(log.Contains("haptic: light impact"));
    // The pulse above went to the log implementation, so it adds nothing here.
    EXPECT_EQ(sdk::Haptics::HeadlessCount(), 0);

    sdk::Haptics::Install(nullptr);
    EXPECT_EQ(sdk::Haptics::HeadlessCount(), 0);
}

}  // namespace
