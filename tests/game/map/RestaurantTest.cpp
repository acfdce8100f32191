// What a restaurant works out at load: prices times its factor, the unlock chain around an
// inserted station, the station count on the HUD.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/map/Restaurant.h"
#include "game/state/PlayerAndStaffLevelManager.h"
#include "game/stations/StageNode.h"
#include "game/ui/UIManager.h"

namespace {

using game::Restaurant;
using game::StageNode;
using game::StageType;

// Halves go to the even ten: 30 x 1.5 = 45 lies between 40 and 50 and gives 40, while 50 x 1.5 =
// 75 gives 80. Rounding halves up would fail on the first.
TEST(Restaurant, ScalesPricesToTensWithHalvesToTheEvenTen) {
    struct Case {
        int price;
        float factor;
        int scaled;
    };
    // 1.5 and 2.25 are exact in binary, so the halves are true ties. 150 x 2.25 = 337.5 is no tie
    // and simply goes to the nearest ten, 340. 9999 and -1 must come back unscaled.
    for (Case c : {Case{30, 1.5f, 40}, Case{50, 1.5f, 80}, Case{150, 1.5f, 220}, Case{250, 1.5f, 380},
                   Case{700, 2.25f, 1580}, Case{2100, 2.25f, 4720}, Case{150, 2.25f, 340}, Case{3300, 1.f, 3300},
                   Case{9999, 1.5f, 9999}, Case{-1, 1.5f, -1}, Case{0, 2.25f, 0}}) {
        SCOPED_TRACE(std::to_string(c.price) + " x " + std::to_string(c.factor));
        EXPECT_EQ(Restaurant::ScaledPrice(c.price, c.factor), c.scaled);
    }
}

// A hidden restaurant of a few stations, a level manager and a HUD: built, not awake.
struct SmallRestaurant {
    // The order of these members matters: root is created from world, and roots copies the root
    // pointer.
    engine::World world;
    engine::GameObject* root = world.CreateGameObject("Restaurant");
    std::vector<engine::GameObject*> roots{root};

    // Runs before a test adds anything, so stations created below the root are inactive in the
    // hierarchy from the start.
    SmallRestaurant() { root->SetActive(false); }
    StageNode* Station(const char* name, StageType type, StageType pre, std::vector<int> prices) {
        engine::GameObject* go = world.CreateGameObject(name, root->transform());
        auto* n = go->AddComponent<StageNode>();
        n->stageType = type;
        n->preType = pre;
        // One level per price, so the index in prices is the index in nodeLevels that the tests
        // read back.
        for (int p : prices) n->nodeLevels.push_back({1, p, {}});
        return n;
    }
};

TEST(Restaurant, PricesFollowTheFactorExceptTheFixedOnesAndTheCountReachesTheHud) {
    SmallRestaurant s;
    StageNode* door = s.Station("Door", StageType::CustomerDoor, StageType::CustomerDoor, {20});
    StageNode* oven = s.Station("Oven", StageType::BurgerMachine1, StageType::CustomerDoor, {50, 250, -1});
    StageNode* special = s.Station("Table1", StageType::Table1, StageType::BurgerMachine1, {77});
    auto* levels = s.world.CreateGameObject("Levels", s.root->transform())->AddComponent<game::PlayerAndStaffLevelManager>();
    levels->playerMoveSpeedUpNeed = {150, 400, 9999};
    auto* hud = s.world.CreateGameObject("HUD", s.root->transform())->AddComponent<game::UIManager>();
    // Starts at 0, so the 3 expected below has to come from Apply.
    hud->allNumber = 0;

    Restaurant r;
    r.priceFactor = 1.5f;
    // The list refers to the game object, not to its StageNode. Scaled, 77 would become 115.5 and
    // then 120.
    r.fixedPrices.push_back(engine::Ref<engine::GameObject>(special->gameObject()));
    r.Apply(s.roots);

    EXPECT_EQ(door->nodeLevels[0].needMoney, 30);
    EXPECT_EQ(oven->nodeLevels[0].needMoney, 80);
    EXPECT_EQ(oven->nodeLevels[1].needMoney, 380);
    EXPECT_EQ(oven->nodeLevels[2].needMoney, -1);  // still bought with a video
    EXPECT_EQ(special->nodeLevels[0].needMoney, 77);
    // 150 x 1.5 = 225 is a tie and goes down to 220; 400 gives 600 exactly.
    EXPECT_EQ(levels->playerMoveSpeedUpNeed, (std::vector<int>{220, 600, 9999}));
    // Only the three stations count, not the level manager or the HUD under the same root.
    EXPECT_EQ(hud->allNumber, 3);
}

TEST(Restaurant, AnInsertedStationTakesOverTheFollowersOfTheOneItComesAfter) {
    SmallRestaurant s;
    s.Station("Door", StageType::CustomerDoor, StageType::CustomerDoor, {20});
    StageNode* table1 = s.Station("Table1", StageType::Table1, StageType::CustomerDoor, {30});
    StageNode* table2 = s.Station("Table2", StageType::Table2, StageType::Table1, {150});
    StageNode* hr = s.Station("HRUP", StageType::HRUP, StageType::Table1, {400});
    StageNode* added = s.Station("Table8", StageType::Table8, StageType::HRUP, {100});
    // This overrides the HRUP given as preType. Since HRUP itself moves behind Table8, keeping
    // that link would close a loop between the two.
    added->gameObject()->AddComponent<game::StationAfter>()->after = StageType::Table1;

    Restaurant().Apply(s.roots);

    EXPECT_EQ(added->preType, StageType::Table1);
    EXPECT_EQ(table2->preType, StageType::Table8);
    EXPECT_EQ(hr->preType, StageType::Table8);
    EXPECT_EQ(table1->preType, StageType::CustomerDoor);
    EXPECT_EQ(added->nodeLevels[0].needMoney, 100);  // factor 1: prices as written
}

}  // namespace
