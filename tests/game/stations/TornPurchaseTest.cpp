// Steps that write two files, or one file twice: a kill between the writes (a write
// abandoned before its rename, as a crash would leave it) neither loses a purchase for
// good nor pays anything twice.
#include "StationFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "game/stations/MoneyArea.h"
#include "game/state/Prefs.h"

namespace stationtest {
namespace {

// Lets the first `n` writes through and abandons every later one.
struct KillAfterWrites {
    int allowed;
    int seen = 0;
    explicit KillAfterWrites(int n) : allowed(n) {
        engine::Files::SetBeforeRenameHook([this](const std::string&) { return ++seen <= allowed; });
    }
    ~KillAfterWrites() { engine::Files::SetBeforeRenameHook(nullptr); }
};

TEST(TornPurchase, ALevelPaidInFullButNotRaisedIsFinishedOnLoad) {
    StationWorld w;
    // The door's whole price paid, its unlock never written; the machine half paid.
    w.WriteSave(5, {{StageType::CustomerDoor, 0, 100}, {StageType::BurgerMachine1, 1, 10}});
    StageNode* door = w.AddNode("Door", StageType::CustomerDoor, StageType::HRUP, {100});
    StageNode* machine = w.AddNode("Machine", StageType::BurgerMachine1, StageType::CustomerDoor, {1, 20});
    w.Frame();

    EXPECT_EQ(door->currentLevel, 1);
    EXPECT_EQ(door->spentMoney, 0);
    EXPECT_TRUE(w.Shown(door->nodeLevels[0].posStage));
    EXPECT_FALSE(w.Shown(door->area));
    EXPECT_EQ(machine->currentLevel, 1);
    EXPECT_EQ(machine->spentMoney, 10);
    EXPECT_EQ(w.hud->lockNumber, 2);
}

TEST(TornPurchase, AKillWhileCollectingAPileNeverPaysItTwice) {
    StationWorld w;
    engine::GameObject* bill = w.world.CreateGameObject("Bill");
    engine::GameObject* parent = w.world.CreateGameObject("Counter");
    engine::GameObject* go = Hidden(w.world, "MoneyArea", parent->transform());
    auto* pile = go->AddComponent<game::MoneyArea>();
    pile->moneyPos = w.world.CreateGameObject("MoneyPos", go->transform())->transform();
    pile->allMoney = w.world.CreateGameObject("AllMoney", go->transform())->transform();
    pile->moneyPrefab = bill;
    pile->startMoneyCount = 40;
    go->SetActive(true);
    w.Frame();
    ASSERT_EQ(pile->moneyCount, 40);
    const std::string key = pile->moneyKey;

    {
        KillAfterWrites kill(1);  // the first of the two writes lands, the second does not
        pile->OnTriggerEnter(*w.playerCollider);
    }
    // What a restart reads: the purse and the pile never hold the 40 twice.
    engine::PlayerPrefs::Reload();
    const int pileAfter = game::Prefs::MoneyPile(key, 0);
    const int purseAfter = game::SaveData::ReadSaveData().playerMoney;
    EXPECT_LE(pileAfter + purseAfter, 40);
}

}  // namespace
}  // namespace stationtest

namespace stationtest {
namespace {

TEST(StoredLevels, OutsideTheScenesTableAreBroughtIntoIt) {
    struct Case {
        int stored;
        int level;  // as the node takes it: 0..3 for a three-level table
    };
    for (const Case& c : {Case{-3, 0}, Case{-2147483647 - 1, 0}, Case{7, 3}, Case{2147483647, 3}}) {
        StationWorld w;
        w.WriteSave(0, {{StageType::CustomerDoor, 1, 0}, {StageType::BurgerMachine1, c.stored, 0}});
        w.AddNode("Door", StageType::CustomerDoor, StageType::HRUP, {100});
        StageNode* machine = w.AddNode("Machine", StageType::BurgerMachine1, StageType::CustomerDoor, {1, 2, 3});
        w.Frame();
        EXPECT_EQ(machine->currentLevel, c.level) << c.stored;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(w.Shown(machine->nodeLevels[i].posStage), i < c.level) << c.stored;
    }
}

}  // namespace
}  // namespace stationtest
