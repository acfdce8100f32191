// Restaurant 1 run by its staff alone: six tables, three staff members, the cashier
// hired, nobody at the stick. The staff keep the tables clean and the customers served:
// they cross the customer line by its aisle (when the line walled the kitchen off, they
// stuck against it after three minutes and nobody was served again). A charge of the
// cleaning robot from the HUD's robot menu sets it cleaning beside them. And the bot,
// playing restaurant 1, charges the robot itself when tables wait dirty.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/state/SaveData.h"
#include "game/ui/CleanRobotMenu.h"
#include "game/ui/StaticData.h"
#include "game/ui/UiFakes.h"
#include "game/workforce/CleanerController.h"
#include "scenarios/runner/RunnerKit.h"

namespace {

void WriteStaffOnlySave(const std::string& dir) {
    game::SaveData save;
    save.playerMoney = 0;
    save.levelCount = 1;
    save.level1.levelId = 1;
    std::vector<game::SaveNode> nodes;
    for (game::StageType t : {game::StageType::CustomerDoor, game::StageType::Table1, game::StageType::Table2,
                              game::StageType::Table3_1, game::StageType::Table3_2, game::StageType::Table4,
                              game::StageType::Table5, game::StageType::BurgerMachine1, game::StageType::HRUP,
                              game::StageType::PlayerUP})
        nodes.push_back({t, 1, 0});
    nodes.push_back({game::StageType::Counter, 2, 0});
    save.level1.saveNodes = nodes;
    save.level1.staffEmployLevel = 3;
    engine::Files::SetPersistentDataPath(dir);
    game::SaveData::WriteSaveData(save);
}

TEST(RobotScenario, AStaffOnlyRestaurantKeepsServingAndAChargedRobotCleansBesideTheStaff) {
    const std::string dir = runnertest::ScratchDir();
    WriteStaffOnlySave(dir);
    game::StaticData::RobotTime = 0;
    auto run = runnertest::Open(runnertest::Settings(dir, "Game_1", false, 3));
    run->Advance(480);
    const int earlier = run->Served();
    run->Advance(120);
    nlohmann::ordered_json before = run->Dump();
    const int stalled = run->Served();
    EXPECT_GT(earlier, 30) << "the staff stuck soon after the start";
    EXPECT_GT(stalled, earlier + 5) << "the staff stopped serving without the robot";
    EXPECT_EQ(before["robot"]["state"], "uncharged");

    // The robot's button on the HUD is up since the cashier's level; its menu charges it.
    game::CleanRobotMenu* menu = game::CleanRobotMenu::instance.get();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->cleanRobotButtonParent->activeSelf());
    uitest::FakeAds ads;
    menu->cleanRobotButton->onClick.Invoke();
    menu->unlockRobot->onClick.Invoke();
    EXPECT_EQ(game::StaticData::RobotTime, 180);

    run->Advance(170);
    nlohmann::ordered_json after = run->Dump();
    EXPECT_GE(after["robot"]["tablesCleaned"].get<int>(), 2);
    EXPECT_GT(run->Served(), stalled + 3);
    EXPECT_EQ(after["robot"]["time"], 10);
    RecordProperty("servedStalled", stalled);
    RecordProperty("servedAfterCharge", run->Served());
    RecordProperty("tablesCleaned", after["robot"]["tablesCleaned"].get<int>());
    game::StaticData::RobotTime = 0;
}

// The bot plays restaurant 1 as a player would: when tables wait dirty and the robot has
// no time left it opens the robot menu and watches the video that charges it.
TEST(RobotScenario, TheBotChargesTheRobotAndTheRobotCleansTables) {
    game::StaticData::RobotTime = 0;
    nlohmann::ordered_json dump = runnertest::Play(runnertest::Settings(runnertest::ScratchDir(), "Game_1", true, 5), 2000);
    ASSERT_EQ(dump["scene"], "Game_1") << "the bot travelled on before the end of the run";
    EXPECT_GE(dump["robot"]["tablesCleaned"].get<int>(), 1);
    EXPECT_GE(dump["ads"]["rewarded"].get<int>(), 1);
    RecordProperty("tablesCleaned", dump["robot"]["tablesCleaned"].get<int>());
    game::StaticData::RobotTime = 0;
}

}  // namespace
