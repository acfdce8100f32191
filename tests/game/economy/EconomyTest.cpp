/*
 * Checks the upgrades that raise a level, store it and apply its effect, then the price formulas
 * and the debug speed toggle. The upgrade tests run over one table of member pointers, so the same
 * steps serve the player's and the staff's upgrades, with a new scene for each row. The scene
 * holds a real player and a fake staff registry, and reads the save file from inside the staff
 * event to learn whether saving came first. The value and speed tests need no more than a bare
 * world.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Time.h"
#include "engine/events/EventBus.h"
#include "game/player/CarryTestKit.h"
#include "game/player/PlayerController.h"
#include "game/state/PlayerAndStaffLevelManager.h"
#include "game/state/SaveData.h"
#include "game/state/SpeedUp.h"
#include "game/state/ValueTemplate.h"

namespace game {
namespace {

using Levels = PlayerAndStaffLevelManager;

// Joins the level manager to a player with a carrier and to a fake registry that counts hires, so
// a test can see which of them an upgrade reached.
struct UpgradeScene : testkit::Scene {
    Levels* levels;
    PlayerController* player;
    Carrier p;
    testkit::FakeRegistry* staff;
    int staffEvents = 0;
    // Two levels packed into one number, move speed in the tens and capacity in the units: 10 is
    // move speed 1 with capacity 0, and 1 is the reverse. It stays -1 if no event came.
    int savedAtEvent = -1;  // staff level stored in the file when the event came

    UpgradeScene() : p(MakeCarrier(true)) {
        levels = world.CreateGameObject("Levels")->AddComponent<Levels>();
        player = p.go->AddComponent<PlayerController>();
        // The base speed has to be set before the level is applied, because playerSpeed is worked
        // out from it: 4 at level 0 and 4.4 at level 1.
        player->speed = 4.f;
        player->UpdatePlayerLevel();
        staff = world.CreateGameObject("Staff")->AddComponent<testkit::FakeRegistry>();
        Presence<IStaffRegistry>::Set(staff);
        // Reads the file, not the level in memory, at the moment of the event. A save made after
        // the event would still show the old level here.
        engine::EventBus::Instance().AddListener("UpdateStaffLevel", [this] {
            ++staffEvents;
            const GameLevel& slot = SaveData::ReadSaveData().level1;
            savedAtEvent = slot.staffMoveSpeedLevel * 10 + slot.staffCapacityLevel;
        });
    }
};

// One upgrade: the method to call, the live level it raises and the field of the save that must
// follow. The name also selects the expected effect in the test below.
struct Op {
    const char* name;
    void (Levels::*up)();
    int GameManager::*level;
    int GameLevel::*saved;
};
const Op kOps[] = {
    {"PlayerMoveSpeedUp", &Levels::PlayerMoveSpeedUp, &GameManager::playerMoveSpeedLevel,
     &GameLevel::playerMoveSpeedLevel},
    {"PlayerCapacityUp", &Levels::PlayerCapacityUp, &GameManager::playerCapacityLevel,
     &GameLevel::playerCapacityLevel},
    {"PlayerProfitsUp", &Levels::PlayerProfitsUp, &GameManager::playerProfitsLevel, &GameLevel::playerProfitsLevel},
    {"StaffMoveSpeedUp", &Levels::StaffMoveSpeedUp, &GameManager::staffMoveSpeedLevel,
     &GameLevel::staffMoveSpeedLevel},
    {"StaffCapacityUp", &Levels::StaffCapacityUp, &GameManager::staffCapacityLevel,
     &GameLevel::staffCapacityLevel},
    {"StaffEmployUp", &Levels::StaffEmployUp, &GameManager::staffEmployLevel, &GameLevel::staffEmployLevel},
};

// Each upgrade must show its own effect and leave the others at their starting values: speed 4,
// capacity 2, no hires and no event. The profit upgrade changes none of these, so only its level
// and its save are checked.
TEST(Upgrades, EachRaisesSavesThenApplies) {
    for (const Op& op : kOps) {
        UpgradeScene s;
        (s.levels->*op.up)();
        EXPECT_EQ(s.gm->*op.level, 1) << op.name;
        EXPECT_EQ(SaveData::ReadSaveData().level1.*op.saved, 1) << op.name;

        std::string n = op.name;
        EXPECT_FLOAT_EQ(s.player->playerSpeed, n == "PlayerMoveSpeedUp" ? 4.4f : 4.f) << n;
        EXPECT_EQ(s.p.carry->MaxCount, n == "PlayerCapacityUp" ? 5 : 2) << n;
        EXPECT_EQ(s.staff->hires, n == "StaffEmployUp" ? 1 : 0) << n;
        // Move speed and capacity reach the staff through the event, while hiring goes to the
        // registry directly and raises no event.
        bool staffLevel = n == "StaffMoveSpeedUp" || n == "StaffCapacityUp";
        EXPECT_EQ(s.staffEvents, staffLevel ? 1 : 0) << n;
        if (staffLevel) {
            EXPECT_EQ(s.savedAtEvent, n == "StaffMoveSpeedUp" ? 10 : 1) << "saved before the event";
        }
    }
}

TEST(Upgrades, LevelFiveChangesAndWritesNothing) {
    for (const Op& op : kOps) {
        UpgradeScene s;
        // Five raises lead from level 0 to the top level.
        for (int i = 0; i < 5; ++i) (s.levels->*op.up)();
        ASSERT_EQ(s.gm->*op.level, 5) << op.name;
        std::string path = SaveData::FilePath();
        // With the file deleted, a single save by the refused upgrades would create it again, so
        // its absence afterwards proves that nothing was written.
        std::filesystem::remove(path);
        float speed = s.player->playerSpeed;
        int maxCount = s.p.carry->MaxCount, hires = s.staff->hires, events = s.staffEvents;

        (s.levels->*op.up)();
        (s.levels->*op.up)();
        EXPECT_EQ(s.gm->*op.level, 5) << op.name;
        EXPECT_FALSE(std::filesystem::exists(path)) << op.name;
        EXPECT_EQ(s.player->playerSpeed, speed);
        EXPECT_EQ(s.p.carry->MaxCount, maxCount);
        EXPECT_EQ(s.staff->hires, hires);
        EXPECT_EQ(s.staffEvents, events);
    }
}

// With the registry withdrawn there is nobody to hire or inform, but the level must still be kept.
// The fake object still exists, and its count of 0 shows that it was not reached by another way.
TEST(Upgrades, StaffUpgradesWithoutStaffStillSave) {
    UpgradeScene s;
    Presence<IStaffRegistry>::Clear(s.staff);
    s.levels->StaffEmployUp();
    s.levels->StaffCapacityUp();
    EXPECT_EQ(SaveData::ReadSaveData().level1.staffEmployLevel, 1);
    EXPECT_EQ(SaveData::ReadSaveData().level1.staffCapacityLevel, 1);
    EXPECT_EQ(s.staff->hires, 0);
}

TEST(EconomyValues, PricesTipsAndRewardSteps) {
    engine::World world;
    auto* v = world.CreateGameObject("Values")->AddComponent<ValueTemplate>();
    ASSERT_EQ(ValueTemplate::instance.get(), v);
    v->burgerPrice = 5;
    v->profitsLevelRatio = 2;
    v->vipBurgerPrice = 10;
    v->vipProfitsLevelRatio = 3;
    v->carBasePrice = 20;
    v->carLevelRatio = 4;
    v->vipCarBasePrice = 40;
    v->vipCarLevelRatio = 6;
    v->moneyNum = {100, 200, 300};
    // Price is base plus level times ratio: 5 + 3 * 2 = 11 for a burger, 10 + 3 * 3 = 19 for a VIP
    // one. Cars follow the same rule, 20 + 2 * 4 = 28 and 40 + 2 * 6 = 52.
    EXPECT_EQ(v->BurgerPrice(0), 5);
    EXPECT_EQ(v->BurgerPrice(3), 11);
    EXPECT_EQ(v->VipBurgerPrice(3), 19);
    EXPECT_EQ(v->Tip(4, 3), 10);
    EXPECT_EQ(v->CarPrice(2), 28);
    EXPECT_EQ(v->VipCarPrice(2), 52);
    // Steps outside the table are held at its ends: 3 and 50 give the last amount, -1 the first.
    const std::pair<int, int> steps[] = {{0, 100}, {2, 300}, {3, 300}, {50, 300}, {-1, 100}};
    for (auto [step, amount] : steps) EXPECT_EQ(v->MoneyBoost(step), amount) << step;
    EXPECT_EQ(v->SpecialOrderReward(4), 0);  // no table in the scene: nothing, not a crash
}

TEST(SpeedUp, EachPressTogglesTenAndOne) {
    engine::World world;
    auto* s = world.CreateGameObject("Debug")->AddComponent<SpeedUp>();
    const float expect[] = {10.f, 1.f, 10.f};
    for (float scale : expect) {
        s->MadeInHeaven();
        EXPECT_EQ(engine::Time::timeScale(), scale);
    }
    // The time scale is shared by the whole program, so a fourth press brings it back to normal
    // before other tests run.
    s->MadeInHeaven();
    EXPECT_FALSE(s->isSpeedUp);
}

}  // namespace
}  // namespace game
