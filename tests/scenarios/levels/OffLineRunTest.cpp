// Offline earnings end to end in the headless runner: play, come back an hour later by the
// pinned clock, see the popup with the table's offer, claim it once.
#include <gtest/gtest.h>

#include "scenarios/runner/RunnerKit.h"
#include "game/state/SaveData.h"

namespace {

nlohmann::json SaveFile(const std::string& dir) { return runnertest::ReadJsonFile(dir + "/SaveData.json"); }

}  // namespace

TEST(OffLineRun, AnHourAwayOffersTheCapAndClaimingPaysItOnce) {
    const std::string dir = runnertest::ScratchDir();
    // The bot plays a minute, so that restaurant 1 has a station list to collect with.
    runnertest::Play(runnertest::Settings(dir), 60);
    const int before = SaveFile(dir)["playerMoney"].get<int>();

    bot::RunSettings back = runnertest::Settings(dir, "Game_1", false);
    back.startTime = engine::Clock::Parse("2026-01-01 13:00:00");
    // Ten seconds: the launch's app-open advertisement holds game time before the popup's 1.5 s.
    nlohmann::ordered_json seen = runnertest::Play(back, 10);
    EXPECT_EQ(seen["offline"]["seconds"].get<int>(), 3600);
    EXPECT_EQ(seen["offline"]["offer"].get<int>(), 70) << "3 a minute, capped at 70 in restaurant 1";
    EXPECT_TRUE(seen["offline"]["open"].get<bool>());
    EXPECT_EQ(SaveFile(dir)["playerMoney"].get<int>(), before) << "an open popup pays nothing";

    bot::RunSettings claim = back;
    claim.startTime = engine::Clock::Parse("2026-01-01 13:01:00");
    claim.claimOffline = true;
    auto run = runnertest::Open(claim);
    run->Advance(20);
    EXPECT_EQ(run->OffLineClaims(), 1);
    nlohmann::ordered_json after = run->Dump();
    EXPECT_FALSE(after["offline"]["open"].get<bool>());
    EXPECT_EQ(after["offline"]["seconds"].get<int>(), 0);
    EXPECT_EQ(SaveFile(dir)["playerMoney"].get<int>(), before + 70);
}
