// Restaurant 1 as the scene describes it, before anybody plays: the stations and the order
// in which their pads come up, the levels each has, the starter money and the price lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/state/GameManager.h"
#include "game/state/PlayerAndStaffLevelManager.h"
#include "game/state/StageType.h"
#include "game/stations/Area.h"
#include "game/stations/MoneyArea.h"
#include "game/stations/StageNode.h"
#include "game/ui/UIManager.h"
#include "scenarios/runner/RunnerKit.h"

namespace {

using game::StageNode;
using game::StageType;

TEST(Game1Scene, StationsOpenInTheGuidesOrder) {
    auto run = runnertest::Open(runnertest::Settings(runnertest::ScratchDir(), "Game_1", false));
    run->StepFrame();
    std::vector<StageNode*> nodes = run->world().FindObjectsOfType<StageNode>();
    ASSERT_FALSE(nodes.empty());
    ASSERT_TRUE(game::UIManager::instance);
    EXPECT_EQ(game::UIManager::instance->allNumber, static_cast<int>(nodes.size()));  // counted at load

    // Every station once, and each with the number of levels its kind has.
    std::map<StageType, StageNode*> byType;
    for (StageNode* n : nodes) EXPECT_TRUE(byType.emplace(n->stageType, n).second) << game::StageTypeName(n->stageType);
    const std::set<StageType> fiveLevels = {StageType::Counter, StageType::BurgerMachine1, StageType::BurgerMachine2,
                                            StageType::Package, StageType::DriveCar};
    for (StageNode* n : nodes) {
        EXPECT_EQ(n->maxLevel, fiveLevels.count(n->stageType) ? 5 : 1) << game::StageTypeName(n->stageType);
        for (const game::NodeLevel& l : n->nodeLevels) EXPECT_GT(l.needMoney, 0);
        EXPECT_EQ(static_cast<bool>(n->upgradeArea), n->maxLevel > 1) << game::StageTypeName(n->stageType);
    }

    // A new game shows the entrance door's pad alone.
    for (game::Area* pad : run->world().FindObjectsOfType<game::Area>())
        EXPECT_EQ(pad->stageNode->stageType, StageType::CustomerDoor) << pad->gameObject()->transform()->Path();

    // Buying station after station in chain order: the first nine come one at a time, as
    // the beginner's guide walks the player through them; then the rest open up.
    std::set<StageType> built;
    std::vector<StageType> order;
    while (order.size() < nodes.size()) {
        std::vector<StageType> ready;
        for (StageNode* n : nodes)
            if (!built.count(n->stageType) &&
                (n->stageType == StageType::CustomerDoor || built.count(n->preType)))
                ready.push_back(n->stageType);
        ASSERT_FALSE(ready.empty()) << "stations no pad ever shows after " << order.size();
        if (order.size() < 9) {
            ASSERT_EQ(ready.size(), 1u) << "at unlock " << order.size() + 1;
        }
        built.insert(ready.front());
        order.push_back(ready.front());
    }
    const std::vector<StageType> guide = {StageType::CustomerDoor, StageType::Table1,  StageType::BurgerMachine1,
                                          StageType::Counter,      StageType::Table2,  StageType::HRUP,
                                          StageType::PlayerUP,     StageType::DriveCar, StageType::Package};
    EXPECT_EQ(std::vector<StageType>(order.begin(), order.begin() + 9), guide);

    // The money lying at the start pays for the first four stations; without it nothing
    // could ever be bought.
    int starter = 0;
    for (game::MoneyArea* pile : run->world().FindObjectsOfType<game::MoneyArea>()) starter += pile->moneyCount;
    int firstFour = 0;
    for (int i = 0; i < 4; ++i) firstFour += byType[guide[static_cast<size_t>(i)]]->nodeLevels[0].needMoney;
    EXPECT_GE(starter, firstFour);
    EXPECT_EQ(game::GameManager::instance->playerMoney, 0);
}

TEST(Game1Scene, UpgradePriceListsEndAtTheMaximum) {
    auto run = runnertest::Open(runnertest::Settings(runnertest::ScratchDir(), "Game_1", false));
    run->StepFrame();
    game::PlayerAndStaffLevelManager* m = game::PlayerAndStaffLevelManager::instance.get();
    ASSERT_TRUE(m);
    for (const std::vector<int>* list : {&m->playerMoveSpeedUpNeed, &m->playerCapacityUpNeed, &m->playerProfitsUpNeed,
                                         &m->staffMoveSpeedUpNeed, &m->staffCapacityUpNeed, &m->staffEmployUpNeed}) {
        ASSERT_EQ(list->size(), 6u);
        EXPECT_EQ(list->back(), 9999);
        for (size_t i = 0; i + 1 < list->size(); ++i) {
            EXPECT_GT((*list)[i], 0);  // every level below the top is sold for coins
            if (i > 0) {
                EXPECT_GT((*list)[i], (*list)[i - 1]);
            }
        }
    }
}

}  // namespace
