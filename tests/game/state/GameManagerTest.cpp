/*
 * Checks how GameManager starts a restaurant, keeps its save file and changes money, using a real
 * World and a real file in a temporary directory. A test typically writes a SaveData file, builds
 * a Scene, whose constructor runs the first frame, and then compares stations, HUD, preferences
 * and the file read back from disk. The fakes stand in for the stations, the HUD and the other
 * managers, and report the calls they get to one shared trace. The temporary directory has to
 * exist before the Scene, because start-up already reads and writes the file.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/pool/ObjectPool.h"
#include "engine/log/Log.h"
#include "engine/store/Files.h"
#include "game/state/GameManager.h"
#include "game/state/Prefs.h"
#include "game/state/SaveData.h"
#include "game/state/StateLinks.h"
#include "game/state/TempDataDir.h"

using game::GameManager;
using game::Presence;
using game::Prefs;
using game::SaveData;
using game::SaveNode;
using game::StageType;

namespace {

// Null except while the start-up order test records, so the fakes stay silent elsewhere. It points
// at a local vector of that test and must be reset before the vector goes.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

class FakeNode : public engine::Component, public game::IStageNodeState {
public:
    StageType stageType = StageType::HRUP;
    // The -7 here and below is a value no test expects, so a check for 0 passes only if Init was
    // really called.
    int currentLevel = -7;  // not yet initialised
    int spentMoney = -7;
    int refreshes = 0;

    StageType GetStageType() const override { return stageType; }
    int GetCurrentLevel() const override { return currentLevel; }
    int GetSpentMoney() const override { return spentMoney; }
    // Start-up calls this twice for a station with a record, first with zeros and then with the
    // saved values, so the last call decides what the tests see.
    void Init(int level, int money) override {
        currentLevel = level;
        spentMoney = money;
        Trace("Init " + game::StageTypeName(stageType) + " " + std::to_string(level) + " " + std::to_string(money));
    }
    void RefreshArea() override {
        ++refreshes;
        Trace("RefreshArea " + game::StageTypeName(stageType));
    }
};

class FakeHud : public engine::Component, public game::IHud {
public:
    int lockNumber = 0;
    // Scene adds the HUD before the game manager, so this registration is in place when start-up
    // looks for a HUD.
    void Awake() override { Presence<game::IHud>::Set(this); }
    void ChangeMoney() override { Trace("ChangeMoney"); }
    // Traces the count held at the moment of the call, which shows that SetLockNumber came before
    // the progress update.
    void ProgressValue() override { Trace("ProgressValue " + std::to_string(lockNumber)); }
    int GetLockNumber() const override { return lockNumber; }
    void SetLockNumber(int n) override { lockNumber = n; }
};

// The other managers GameManager calls at start, in one object.
class FakeManagers : public engine::Component,
                     public game::IStageManagerHook,
                     public game::IPlayerLevelHook,
                     public game::IStaffStartHook,
                     public game::ICountDownHook {
public:
    void Awake() override {
        Presence<game::IStageManagerHook>::Set(this);
        Presence<game::IPlayerLevelHook>::Set(this);
        Presence<game::IStaffStartHook>::Set(this);
        Presence<game::ICountDownHook>::Set(this);
    }
    void UpdateTableList() override { Trace("UpdateTableList"); }
    // Reads the level through GameManager::instance, as StartGame below does, so the trace also
    // proves that the saved levels were loaded before these hooks ran.
    void UpdatePlayerLevel() override {
        Trace("UpdatePlayerLevel " + std::to_string(GameManager::instance->playerMoveSpeedLevel));
    }
    void UpdatePlayerSpeed() override {}
    void UpdatePlayerCapacity() override {}
    void StartGame() override { Trace("StartGame " + std::to_string(GameManager::instance->staffEmployLevel)); }
    void ReSetTime() override { Trace("ReSetTime"); }
};

// The node, manager and HUD pointers are borrowed from the world and die with the Scene; hud stays
// null when the scene is built without one.
struct Scene {
    engine::World world;
    std::vector<FakeNode*> nodes;
    GameManager* gm = nullptr;
    FakeHud* hud = nullptr;

    // A restaurant scene: stations, optionally the HUD and the other managers, then the
    // game manager; one frame runs the start-up.
    Scene(int currentLevel, std::vector<StageType> types, bool withHud = true, bool withManagers = false) {
        if (withHud) hud = world.CreateGameObject("UIManager")->AddComponent<FakeHud>();
        if (withManagers) world.CreateGameObject("Managers")->AddComponent<FakeManagers>();
        // Stations are created in the order of the types given and get their type before the
        // manager exists. The start-up trace and the saved list are both expected in this order.
        for (StageType t : types) {
            auto* n = world.CreateGameObject("Node")->AddComponent<FakeNode>();
            n->stageType = t;
            nodes.push_back(n);
        }
        gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        // Set after the component is added but before the first frame, so everything that depends
        // on the restaurant number has to happen in that frame and not on creation.
        gm->currentLevel = currentLevel;
        world.Step(1.f / 60.f);
    }
    // Gives the first station of the type, or null. The tests use the result unchecked, so ask
    // only for types that were passed to the constructor.
    FakeNode* Node(StageType t) {
        for (auto* n : nodes)
            if (n->stageType == t) return n;
        return nullptr;
    }
};

// Reads the disk anew on each call, so a check through it sees what was saved and not what the
// manager holds in memory.
SaveData File() { return SaveData::ReadSaveData(); }

void WriteFile(const SaveData& d) { SaveData::WriteSaveData(d); }

// One built station (door, level 1) and one only partly paid for (table, level 0 with 40 spent).
// Only the first counts as unlocked, so tests on this data expect a count of 1.
SaveData FileWithRestaurant1() {
    SaveData d;
    d.playerMoney = 300;
    d.levelCount = 1;
    d.level1.levelId = 1;
    d.level1.saveNodes = std::vector<SaveNode>{{StageType::CustomerDoor, 1, 0}, {StageType::Table1, 0, 40}};
    d.level1.playerMoveSpeedLevel = 2;
    d.level1.staffEmployLevel = 1;
    d.level1.offlineTime = 90;
    d.level1.offlineMoneyLevel = 3;
    return d;
}

}  // namespace

TEST(GameManager, FirstStartWithNoSaveFile) {
    testsupport::TempDataDir dir;
    engine::LogCapture log;
    Scene s(1, {StageType::CustomerDoor, StageType::Table1, StageType::Counter});

    EXPECT_EQ(GameManager::instance.get(), s.gm);
    EXPECT_EQ(s.gm->playerMoney, 0);
    EXPECT_EQ(s.gm->levelCount, 0);  // as read; the file is raised below
    EXPECT_EQ(s.gm->playerMoveSpeedLevel + s.gm->staffEmployLevel + s.gm->playerProfitsLevel, 0);
    for (auto* n : s.nodes) {
        EXPECT_EQ(n->currentLevel, 0);
        EXPECT_EQ(n->spentMoney, 0);
        EXPECT_EQ(n->refreshes, 1);  // so the first station's pad can appear
    }
    EXPECT_EQ(s.hud->lockNumber, 0);
    // The fallback of -99 tells a missing key apart from a stored 1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LoadingScene", -99), 1);
    EXPECT_EQ(File().levelCount, 1);
    EXPECT_TRUE(log.Contains("====================存储位置=========" + dir.path));
}

TEST(GameManager, StartUpRunsInItsFixedOrder) {
    testsupport::TempDataDir dir;
    WriteFile(FileWithRestaurant1());
    std::vector<std::string> trace;
    // Recording covers only the Scene's constructor, so later calls cannot add to the expected
    // list.
    g_trace = &trace;
    Scene s(1, {StageType::CustomerDoor, StageType::Table1}, true, true);
    g_trace = nullptr;
    // Every station is zeroed before any saved value is applied, and the count is known before the
    // areas refresh. The table's 40 spent does not raise the progress value, which stays 1 for the
    // door alone.
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "Init CustomerDoor 0 0", "Init Table1 0 0", "ChangeMoney", "Init CustomerDoor 1 0",
                         "Init Table1 0 40", "ProgressValue 1", "RefreshArea CustomerDoor", "RefreshArea Table1",
                         "UpdateTableList", "UpdatePlayerLevel 2", "StartGame 1", "ReSetTime"}));
}

TEST(GameManager, StationsAreMatchedByTypeOnly) {
    testsupport::TempDataDir dir;
    SaveData d;
    d.levelCount = 1;
    d.level1.levelId = 1;
    // Stored order differs from the scene's; one record names no station of the scene.
    d.level1.saveNodes = std::vector<SaveNode>{
        {StageType::Counter, 2, 15}, {StageType::BurgerMachine2, 1, 0}, {StageType::CustomerDoor, 1, 0}};
    WriteFile(d);
    Scene s(1, {StageType::CustomerDoor, StageType::Table1, StageType::Counter});
    EXPECT_EQ(s.Node(StageType::CustomerDoor)->currentLevel, 1);
    EXPECT_EQ(s.Node(StageType::Counter)->currentLevel, 2);
    EXPECT_EQ(s.Node(StageType::Counter)->spentMoney, 15);
    EXPECT_EQ(s.Node(StageType::Table1)->currentLevel, 0);  // no record: stays locked
    // Only records of this restaurant's stations count as unlocked here.
    EXPECT_EQ(s.hud->lockNumber, 2);
    // The counter counts once although it is at level 2, the door counts once, and the burger
    // machine is not in the scene: 2. The preference follows because restaurant 1 is also the
    // highest one reached.
    EXPECT_EQ(Prefs::UnlockStage(), 2);

    // The next save lists the scene's stations in scene order, then carries the record of
    // the station the scene lacks through unchanged (a later scene may have it again).
    s.gm->SaveGameData();
    // Saving a second time shows that the carried-over record is not appended again.
    s.gm->SaveGameData();
    SaveData file = File();
    const auto& nodes = *file.level1.saveNodes;
    // Three scene stations, including the table that had no record before, plus one carried
    // record. The assert also guards the indexing below.
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].stageType, StageType::CustomerDoor);
    EXPECT_EQ(nodes[1].stageType, StageType::Table1);
    EXPECT_EQ(nodes[2].stageType, StageType::Counter);
    EXPECT_EQ(nodes[2].spentMoney, 15);
    EXPECT_EQ(nodes[3].stageType, StageType::BurgerMachine2);
    EXPECT_EQ(nodes[3].level, 1);
}

TEST(GameManager, SaveInRestaurant2LeavesTheOtherSlotsUntouched) {
    testsupport::TempDataDir dir;
    SaveData before = FileWithRestaurant1();
    before.levelCount = 2;
    before.level2.offlineTime = 600;
    before.level2.offlineMoneyLevel = 2;
    WriteFile(before);

    Scene s(2, {StageType::CustomerDoor, StageType::Counter});
    s.gm->playerCapacityLevel = 4;
    // Changing the money triggers the save, which also takes the capacity level set just above
    // into slot 2.
    s.gm->AddMoney(50);

    SaveData after = File();
    EXPECT_EQ(after.playerMoney, 350);
    EXPECT_EQ(after.currentLevel, 2);
    // Slots 1 and 3 are exactly what they were (slot 3 never saved: levelId 0, no list).
    SaveData want = before;
    want.playerMoney = 350;
    want.currentLevel = 2;
    // Slot 2 is copied from the result, so the comparison below says nothing about it and covers
    // all the rest; slot 2 is checked field by field afterwards.
    want.level2 = after.level2;
    EXPECT_EQ(SaveData::ToJson(after), SaveData::ToJson(want));
    EXPECT_FALSE(after.level3.saveNodes);
    // Slot 2 got this restaurant's stations and levels, and kept its offline fields.
    EXPECT_EQ(after.level2.levelId, 2);
    ASSERT_TRUE(after.level2.saveNodes);
    EXPECT_EQ(after.level2.saveNodes->size(), 2u);
    EXPECT_EQ(after.level2.playerCapacityLevel, 4);
    EXPECT_EQ(after.level2.offlineTime, 600);
    EXPECT_EQ(after.level2.offlineMoneyLevel, 2);
}

TEST(GameManager, RestaurantWithoutSlotStartsEmptyEachVisitButKeepsTheMoney) {
    testsupport::TempDataDir dir;
    WriteFile(FileWithRestaurant1());
    // Keeps the JSON from the first slot to the end. This relies on the money and level numbers
    // being written before the slots, since those do change during the visit.
    const std::string slotsBefore = SaveData::ToJson(File()).substr(SaveData::ToJson(File()).find("\"level1\""));
    {
        Scene s(4, {StageType::CustomerDoor, StageType::Table1});
        EXPECT_EQ(s.gm->playerMoney, 300);
        EXPECT_EQ(s.gm->playerMoveSpeedLevel, 0);
        EXPECT_EQ(s.gm->staffEmployLevel, 0);
        s.Node(StageType::CustomerDoor)->currentLevel = 1;  // bought during the visit
        s.gm->AddMoney(25);
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LoadingScene"), 4);
    SaveData after = File();
    EXPECT_EQ(after.playerMoney, 325);
    EXPECT_EQ(after.currentLevel, 4);
    EXPECT_EQ(after.levelCount, 4);
    const std::string json = SaveData::ToJson(after);
    EXPECT_EQ(json.substr(json.find("\"level1\"")), slotsBefore);

    // The door bought in the last visit is locked again because nothing stored it, while the
    // money, 300 + 25, came back from the file.
    Scene again(4, {StageType::CustomerDoor, StageType::Table1});
    EXPECT_EQ(again.Node(StageType::CustomerDoor)->currentLevel, 0);
    EXPECT_EQ(again.gm->playerMoney, 325);
}

TEST(GameManager, FirstEntryToRestaurant2RaisesTheFileButNotTheField) {
    testsupport::TempDataDir dir;
    WriteFile(FileWithRestaurant1());
    Prefs::SetUnlockStage(9);  // restaurant 1's count
    Scene s(2, {StageType::CustomerDoor});
    EXPECT_EQ(File().levelCount, 2);
    // The field keeps the 1 that was read while the file already says 2. As 2 is not equal to that
    // 1, the unlock preference is left at 9.
    EXPECT_EQ(s.gm->levelCount, 1);
    EXPECT_EQ(Prefs::UnlockStage(), 9);  // not the newest restaurant during this visit

    // A save does not lower or raise the file's levelCount.
    s.gm->AddMoney(1);
    EXPECT_EQ(File().levelCount, 2);

    // Back in restaurant 1 the highest reached stays 2.
    Scene back(1, {StageType::CustomerDoor});
    EXPECT_EQ(back.gm->levelCount, 2);
    EXPECT_EQ(File().levelCount, 2);
}

TEST(GameManager, UnlockStageFollowsOnlyTheNewestRestaurant) {
    testsupport::TempDataDir dir;
    WriteFile(FileWithRestaurant1());  // levelCount 1, one station built
    Prefs::SetUnlockStage(0);
    Scene s(1, {StageType::CustomerDoor, StageType::Table1});
    // The restaurant entered equals the file's levelCount of 1, so the preference goes from 0 to
    // the number of built stations.
    EXPECT_EQ(Prefs::UnlockStage(), 1);
    EXPECT_EQ(s.hud->lockNumber, 1);
}

TEST(GameManager, MinusOneIsRestaurant1AndLeavesLoadingScene) {
    testsupport::TempDataDir dir;
    Prefs::SetLoadingScene(3);
    SaveData d = FileWithRestaurant1();
    // Starting from 0 makes the raise to 1 visible, and shows that it uses the corrected
    // restaurant number and not -1.
    d.levelCount = 0;
    WriteFile(d);
    Scene map(-1, {}, false);
    EXPECT_EQ(map.gm->currentLevel, 1);
    EXPECT_EQ(map.gm->playerMoveSpeedLevel, 2);  // slot 1 was read
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LoadingScene"), 3);
    EXPECT_EQ(File().levelCount, 1);
    // The stations of restaurant 1 are still in the file.
    EXPECT_EQ(File().level1.saveNodes->size(), 2u);
}

TEST(GameManager, MoneyChangesAreSavedAtOnceAndSaturate) {
    testsupport::TempDataDir dir;
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int start;
        bool add;
        int val;
        int want;
    };
    // Results clamp to the int range: kMax - 5 plus 10 gives kMax, and kMin + 5 minus 10 gives
    // kMin. Subtracting kMin is a case of its own, since -kMin does not fit in an int and UseMoney
    // cannot simply add the negated value.
    const Case cases[] = {
        {100, true, 50, 150},  {100, false, 30, 70},    {10, false, 25, -15},  // more than held: negative
        {kMax - 5, true, 10, kMax}, {kMin + 5, false, 10, kMin}, {5, false, kMin, kMax},
        {-5, true, kMin, kMin}, {0, true, -20, -20},
    };
    Scene s(1, {StageType::CustomerDoor});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.add ? " + " : " - ") + std::to_string(c.val));
        s.gm->playerMoney = c.start;
        if (c.add)
            s.gm->AddMoney(c.val);
        else
            s.gm->UseMoney(c.val);
        EXPECT_EQ(s.gm->playerMoney, c.want);
        EXPECT_EQ(File().playerMoney, c.want);
    }
    s.gm->playerMoney = 0;
    s.gm->DebugGetMoney();
    EXPECT_EQ(File().playerMoney, 5000);
}

TEST(GameManager, MoneyWorksWithoutAHud) {
    testsupport::TempDataDir dir;
    Scene s(1, {StageType::CustomerDoor}, false);
    // There is no HUD to notify here, and the change must still reach the file.
    s.gm->AddMoney(12);
    EXPECT_EQ(File().playerMoney, 12);
}

TEST(GameManager, InterruptedSaveKeepsThePreviousFile) {
    testsupport::TempDataDir dir;
    Scene s(1, {StageType::CustomerDoor, StageType::Table1});
    s.Node(StageType::CustomerDoor)->currentLevel = 1;
    s.gm->AddMoney(400);
    std::string saved;
    engine::Files::ReadAll(SaveData::FilePath(), saved);

    // Returning false stops the write before the new file replaces the old one, as if the game had
    // ended at that point.
    engine::Files::SetBeforeRenameHook([](const std::string&) { return false; });
    s.Node(StageType::Table1)->currentLevel = 1;
    s.gm->UseMoney(150);
    // The hook is global, so it has to be removed before the next save and before other tests run.
    engine::Files::SetBeforeRenameHook(nullptr);

    std::string now;
    engine::Files::ReadAll(SaveData::FilePath(), now);
    EXPECT_EQ(now, saved);
    EXPECT_EQ(s.gm->playerMoney, 250);  // memory goes on; the next change writes again
    // Adding nothing still saves. It brings both the 400 - 150 = 250 and the table bought during
    // the failed save to disk.
    s.gm->AddMoney(0);
    EXPECT_EQ(File().playerMoney, 250);
    EXPECT_EQ((*File().level1.saveNodes)[1].level, 1);
}

// Damaged save files do not stop the restaurant from starting: it starts as a new game,
// the file is kept aside and the log names it.
TEST(GameManager, StartUpGoesOnWithAnUnusableSaveFile) {
    // The last two are well-formed JSON with a wrong type in one field. Even then the file is
    // dropped as a whole: the 120 that is readable in one of them is not kept, and money starts at
    // 0.
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", "{\"playerMoney\":120,\"level1\":{\"levelId\":1,\"saveNodes\":[{\"stageType\":2,"},
        {"not JSON", "\x01\x02garbage"},
        {"wrongly typed", "{\"playerMoney\":120,\"level1\":{\"levelId\":\"one\"}}"},
        {"list for a number", "{\"playerMoney\":[120],\"levelCount\":1}"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // A fresh directory for each case, so that exactly one set-aside file can be expected.
        testsupport::TempDataDir dir;
        ASSERT_TRUE(engine::Files::WriteAtomic(SaveData::FilePath(), text));
        engine::LogCapture log;
        Scene s(1, {StageType::CustomerDoor});
        EXPECT_EQ(s.gm->playerMoney, 0);
        EXPECT_EQ(s.Node(StageType::CustomerDoor)->currentLevel, 0);
        EXPECT_EQ(s.Node(StageType::CustomerDoor)->refreshes, 1);
        EXPECT_EQ(File().levelCount, 1);  // start-up went on to its last steps
        auto aside = dir.FilesStartingWith("SaveData.json.broken-");
        ASSERT_EQ(aside.size(), 1u);
        std::string kept;
        engine::Files::ReadAll(aside[0], kept);
        EXPECT_EQ(kept, text);
        EXPECT_TRUE(log.Contains(SaveData::FilePath()));
    }
}

TEST(GameManager, CreationEmptiesTheObjectPoolAndTheEventBus) {
    testsupport::TempDataDir dir;
    engine::World world;
    int heard = 0;
    engine::EventBus::Instance().AddListener("SetWork", [&] { ++heard; });
    engine::ObjectPool::Instance().PushObj("Prefabs/Burger", world.CreateGameObject("Prefabs/Burger"));
    ASSERT_EQ(engine::ObjectPool::Instance().ParkedCount("Prefabs/Burger"), 1u);

    // No frame is run, so the pool and the bus must be emptied by the creation itself. The
    // listener added above is gone by the time the event is raised, and heard stays 0.
    world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    engine::EventBus::Instance().Raise("SetWork");
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(engine::ObjectPool::Instance().ParkedCount("Prefabs/Burger"), 0u);
}
