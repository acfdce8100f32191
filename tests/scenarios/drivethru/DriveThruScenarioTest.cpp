// Restaurant 1 with the drive-thru built: nobody at the stick, three staff members hired.
// Food goes from the ovens to the packing table, packages to the window, and the cars
// along the lane are served and pay.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/drivethru/DriveCarCounterController.h"
#include "game/drivethru/PackageTableController.h"
#include "game/state/SaveData.h"
#include "game/ui/StaticData.h"
#include "scenarios/runner/RunnerKit.h"

namespace {

using game::DriveCarCounterController;
using game::PackageTableController;

// The restaurant with everything up to the drive-thru built; the window at `window`,
// the packing table at `table`.
void WriteBuiltSave(const std::string& dir, int window, int table, int staff, int capacity = 3) {
    game::SaveData save;
    save.playerMoney = 100;
    save.levelCount = 1;
    save.level1.levelId = 1;
    std::vector<game::SaveNode> nodes;
    auto add = [&](game::StageType t, int level) { nodes.push_back({t, level, 0}); };
    add(game::StageType::CustomerDoor, 1);
    add(game::StageType::Table1, 1);
    add(game::StageType::Table2, 1);
    add(game::StageType::BurgerMachine1, 2);
    add(game::StageType::BurgerMachine2, 2);
    add(game::StageType::Counter, 2);
    add(game::StageType::HRUP, 1);
    add(game::StageType::PlayerUP, 1);
    add(game::StageType::DriveCar, window);
    add(game::StageType::Package, table);
    save.level1.saveNodes = nodes;
    save.level1.staffEmployLevel = staff;
    save.level1.staffCapacityLevel = capacity;
    engine::Files::SetPersistentDataPath(dir);
    game::SaveData::WriteSaveData(save);
}

TEST(DriveThruScenario, WithStaffAndNoPlayerPackagesReachTheCarsAndThePilePays) {
    const std::string dir = runnertest::ScratchDir();
    WriteBuiltSave(dir, 2, 2, 3);
    auto run = runnertest::Open(runnertest::Settings(dir, "Game_1", false, 3));
    // The robot keeps the tables clean: with staff alone the tables fill up with trash, the
    // counter with food nobody buys, and every staff member waits there for good.
    game::StaticData::RobotTime = 600;
    run->Advance(300);
    DriveCarCounterController* window = DriveCarCounterController::Instance.get();
    ASSERT_NE(window, nullptr);
    nlohmann::ordered_json dump = run->Dump();
    EXPECT_GE(dump["staffWork"]["packageTrips"].get<int>(), 3);
    EXPECT_GE(dump["cars"]["served"].get<int>(), 3);
    EXPECT_GT(window->moneyArea->moneyCount, 0);
    // Served cars went on to the end of the lane and back into the pool.
    EXPECT_LE(window->finishCarLine->childCount(), 1);
    game::StaticData::RobotTime = 0;
}

}  // namespace

namespace {

TEST(DriveThruScenario, TheBotsTwoHoursOnRestaurantOneServeCars) {
    // Two hours of play are for optimised builds; the bot reaches the drive-thru after
    // about 25 minutes.
    if (!runnertest::kFullLength) GTEST_SKIP() << "plays two hours: optimised builds only";
    const std::string dir = runnertest::ScratchDir();
    nlohmann::ordered_json dump = runnertest::Play(runnertest::Settings(dir, "Game_1", true, 3), 7200);
    EXPECT_GT(dump["cars"]["served"].get<int>(), 50);
    EXPECT_GE(dump["cars"]["created"].get<int>(), dump["cars"]["served"].get<int>());
    EXPECT_LE(dump["cars"]["inLine"].get<int>(), 6);
}

}  // namespace
