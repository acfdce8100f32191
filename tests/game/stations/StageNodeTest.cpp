// Stage nodes: which pads a restaurant shows, restoring levels, buying levels.
#include "StationFixture.h"

#include "engine/log/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "sdk/analytics/Analytics.h"

namespace stationtest {
namespace {

using game::SaveNode;

// The predecessors form a chain: the door opens the table and counter pads, and the counter opens
// the machine pad. AreaUnlock is called directly, so no money is needed or taken.
TEST(StageNode, NewGameShowsOnlyTheDoorPadAndBuyingItShowsItsFollowers) {
    StationWorld w;
    StageNode* door = w.AddNode("Door", StageType::CustomerDoor, StageType::Counter, {100});
    StageNode* table = w.AddNode("Table", StageType::Table1, StageType::CustomerDoor, {50});
    StageNode* counter = w.AddNode("Counter", StageType::Counter, StageType::CustomerDoor, {200, 300});
    StageNode* machine = w.AddNode("Machine", StageType::BurgerMachine1, StageType::Counter, {10, 20});
    w.Frame();

    EXPECT_TRUE(w.Shown(door->area));
    for (StageNode* n : {table, counter, machine}) {
        EXPECT_FALSE(w.Shown(n->area)) << n->name();
        EXPECT_FALSE(n->isUnlock);
    }

    door->AreaUnlock();
    EXPECT_EQ(door->currentLevel, 1);
    EXPECT_TRUE(door->isUnlock);
    EXPECT_TRUE(w.Shown(door->nodeLevels[0].posStage));
    EXPECT_FALSE(w.Shown(door->area));
    EXPECT_TRUE(w.Shown(table->area));
    EXPECT_TRUE(w.Shown(counter->area));
    // The machine waits for the counter, whose pad is only on sale now; a purchase reveals direct
    // followers, not theirs.
    EXPECT_FALSE(w.Shown(machine->area));
    EXPECT_EQ(w.hud->lockNumber, 1);
    EXPECT_EQ(w.audio->soundAudioSource->clip, "unlock");
    ASSERT_NE(sdk::Analytics::Local(), nullptr);
    // The trailing number is the level just reached, so a first purchase reports 1.
    EXPECT_EQ(sdk::Analytics::Local()->Events().back().text, "Start Level_1_CustomerDoor_AreaLevel_1");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UnlockStage"), 1);

    // The purchase is in the save file at once.
    game::SaveData saved = game::SaveData::ReadSaveData();
    ASSERT_TRUE(saved.level1.saveNodes.has_value());
    // The flag stays false when the door has no record at all, so a missing entry fails just like
    // a wrong level.
    bool found = false;
    for (const SaveNode& r : *saved.level1.saveNodes)
        if (r.stageType == StageType::CustomerDoor) found = r.level == 1;
    EXPECT_TRUE(found);
}

// Table and machine are restored at level 1 with further levels to sell, yet their upgrade pads
// stay hidden while the counter is at level 0. Buying the counter has to refresh the other nodes'
// pads as well as its own.
TEST(StageNode, UpgradePadsWaitForTheCounterAndAllAppearWithIt) {
    StationWorld w;
    w.WriteSave(0, {{StageType::CustomerDoor, 1, 0},
                                {StageType::Table1, 1, 0},
                                {StageType::BurgerMachine1, 1, 0}});
    w.AddNode("Door", StageType::CustomerDoor, StageType::HRUP, {100});
    StageNode* table = w.AddNode("Table", StageType::Table1, StageType::CustomerDoor, {50, 60});
    StageNode* machine = w.AddNode("Machine", StageType::BurgerMachine1, StageType::CustomerDoor, {10, 20, 30});
    StageNode* counter = w.AddNode("Counter", StageType::Counter, StageType::CustomerDoor, {200, 300});
    w.Frame();

    EXPECT_FALSE(w.Shown(table->upgradeArea));
    EXPECT_FALSE(w.Shown(machine->upgradeArea));
    EXPECT_TRUE(w.Shown(counter->area));

    counter->AreaUnlock();
    EXPECT_TRUE(w.Shown(table->upgradeArea));
    EXPECT_TRUE(w.Shown(machine->upgradeArea));
    EXPECT_TRUE(w.Shown(counter->upgradeArea));
    // The price on offer is that of the next level: at level 1 it is the second entry, 20.
    EXPECT_EQ(machine->currentMoney, 20);

    // A complete node offers nothing more.
    machine->AreaUnlock();
    // Two purchases take the machine from level 1 to 3, the end of its table. With no next entry
    // the price becomes 0 and both pads stay hidden.
    machine->AreaUnlock();
    EXPECT_EQ(machine->currentLevel, 3);
    EXPECT_EQ(machine->currentMoney, 0);
    EXPECT_FALSE(w.Shown(machine->upgradeArea));
    EXPECT_FALSE(w.Shown(machine->area));
}

// The fixture builds no upgrade pad for a single price, so the unlock has to cope with a null
// upgradeArea as well as with the end of the price table.
TEST(StageNode, SingleEntryNodeHasNoUpgradeAndNoPriceAfterItsUnlock) {
    StationWorld w;
    StageNode* door = w.AddNode("Door", StageType::CustomerDoor, StageType::HRUP, {100});
    StageNode* counter = w.AddNode("Counter", StageType::Counter, StageType::CustomerDoor, {5});
    w.Frame();
    door->AreaUnlock();
    counter->AreaUnlock();
    EXPECT_EQ(counter->currentLevel, 1);
    EXPECT_EQ(counter->maxLevel, 1);
    EXPECT_EQ(counter->currentMoney, 0);
    EXPECT_FALSE(counter->upgradeArea);
    EXPECT_FALSE(w.Shown(counter->area));
}

TEST(StageNode, StationsHearTheirLevelWhenShownAndAfterEachPurchase) {
    StationWorld w;
    w.WriteSave(0, {{StageType::CustomerDoor, 1, 0}, {StageType::BurgerMachine1, 3, 3}});
    w.AddNode("Door", StageType::CustomerDoor, StageType::HRUP, {100});
    StageNode* machine = w.AddNode("Machine", StageType::BurgerMachine1, StageType::CustomerDoor, {1, 2, 3, 4});
    StageNode* table = w.AddNode("Table", StageType::Table1, StageType::CustomerDoor, {1});
    // The level object is still hidden, so the station's Awake, which registers it with the node,
    // waits until the restore shows the object. The component must therefore be added before the
    // first frame.
    auto* restored = machine->nodeLevels[0].posStage->AddComponent<FakeStation>();
    auto* fresh = table->nodeLevels[0].posStage->AddComponent<FakeStation>();
    w.Frame();

    // Restored at level 3: told 3 when its object is first shown.
    EXPECT_EQ(restored->levels, std::vector<int>{3});
    EXPECT_EQ(machine->spentMoney, 3);
    // This is the full price of level 4, not what is left to pay: the 3 already spent are kept
    // apart in spentMoney.
    EXPECT_EQ(machine->currentMoney, 4);
    // Level objects add up: at level 3 the first three are all shown, and a higher level does not
    // hide the lower ones.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.Shown(machine->nodeLevels[i].posStage));
    EXPECT_FALSE(w.Shown(machine->nodeLevels[3].posStage));
    EXPECT_EQ(w.hud->lockNumber, 2);

    // A first unlock tells the station 1 twice: once while registering, once after.
    table->AreaUnlock();
    EXPECT_EQ(fresh->levels, (std::vector<int>{1, 1}));
    machine->AreaUnlock();
    // The station registered during the restore, so an upgrade tells it the new level once,
    // without the repeat of a first unlock.
    EXPECT_EQ(restored->levels, (std::vector<int>{3, 4}));
    EXPECT_EQ(w.audio->soundAudioSource->clip, "levelUp");
    EXPECT_EQ(w.hud->lockNumber, 3);  // an upgrade is no new station
    EXPECT_EQ(sdk::Analytics::Local()->Events().back().text, "Start Level_1_BurgerMachine1_AreaLevel_4");
    // The 3 paid in advance belonged to level 4 and must not carry over once that level is
    // reached.
    EXPECT_EQ(machine->spentMoney, 0);
}

// Levels count from 1, so a node with two prices accepts 1 and 2. The values 0 and 3 lie just
// outside either end, and each must log one error rather than reach into the table.
TEST(StageNode, UnlockStageRefusesLevelsOutsideItsTable) {
    StationWorld w;
    StageNode* node = w.AddNode("Table", StageType::Table1, StageType::CustomerDoor, {1, 2});
    w.Frame();
    // The capture starts after the restoring frame, and the count adds up over the loop: 1 after
    // level 0, then 2 after level 3.
    engine::LogCapture log;
    for (int level : {0, 3}) {
        node->currentLevel = level;
        node->UnlockStage();
        EXPECT_EQ(log.Count(StageNode::kUnlockError), level == 0 ? 1u : 2u);
    }
    EXPECT_FALSE(w.Shown(node->nodeLevels[0].posStage));
}

}  // namespace
}  // namespace stationtest
