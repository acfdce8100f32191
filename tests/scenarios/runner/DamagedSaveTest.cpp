// A damaged save in the middle of a game: the new game that follows starts as a first
// launch, with nothing of the old progress left in the preferences to trip it up (the
// starter pile already collected, the guide several steps on), so the bot builds exactly
// as it does on a fresh folder.
#include <gtest/gtest.h>

#include "engine/store/Files.h"
#include "scenarios/runner/RunnerKit.h"

namespace {

TEST(DamagedSave, TheNewGameAfterItBuildsAsAFirstLaunchDoes) {
    const double seconds = 150;
    const std::string dir = runnertest::ScratchDir("played");
    nlohmann::ordered_json before = runnertest::Play(runnertest::Settings(dir), seconds);
    ASSERT_GE(before["unlocked"].get<int>(), 3) << "the first run built too little to be a game in progress";
    ASSERT_TRUE(engine::Files::WriteAtomic(dir + "/SaveData.json", "{\"playerMoney\":31,\"level1\":{\"levelId\""));

    nlohmann::ordered_json after = runnertest::Play(runnertest::Settings(dir), seconds);
    nlohmann::ordered_json fresh = runnertest::Play(runnertest::Settings(runnertest::ScratchDir("fresh")), seconds);
    EXPECT_GE(after["unlocked"].get<int>(), 3);
    EXPECT_EQ(after.dump(1), fresh.dump(1));
}

}  // namespace
