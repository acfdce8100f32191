// The autoplay bot on its own: how it holds the stick, and a small yard where it has to
// collect money, walk round a wall, choose the pad it can pay and stand still on it.
#include <gtest/gtest.h>

#include <cmath>

#include "bot/autoplay/Bot.h"
#include "bot/autoplay/Walker.h"
#include "bot/run/HeadlessRun.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "game/player/PlayerController.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/TempDataDir.h"
#include "game/stations/MoneyArea.h"
#include "game/stations/StageNode.h"

namespace {

TEST(BotStick, UndoesTheCameraTurn) {
    // The player walks along the stick turned by -45 degrees; the bot's stick for a floor
    // direction must walk exactly that way, whatever the length asked for.
    const engine::Vector3 floor[] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {3, 0, 4}, {-0.2f, 5, -0.7f}};
    for (const engine::Vector3& d : floor) {
        engine::Vector2 s = bot::Walker::StickFor(d);
        EXPECT_NEAR(std::hypot(s.x, s.y), 1.f, 1e-5f);
        engine::Vector3 walked = game::PlayerController::Rotate({s.x, 0.f, s.y}, -45.0);
        float len = std::hypot(d.x, d.z);
        EXPECT_NEAR(walked.x, d.x / len, 1e-5f) << d.x << "," << d.z;
        EXPECT_NEAR(walked.z, d.z / len, 1e-5f) << d.x << "," << d.z;
    }
    engine::Vector2 none = bot::Walker::StickFor({0, 3, 0});
    EXPECT_EQ(none.x, 0.f);
    EXPECT_EQ(none.y, 0.f);
}

class BotYard : public ::testing::Test {
protected:
    testsupport::TempDataDir dir;
    std::unique_ptr<bot::HeadlessRun> run;

    void SetUp() override {
        engine::Assets::SetRoot(std::string(SNACK_SOURCE_DIR) + "/tests/bot/autoplay/data");
        game::SaveData save;
        save.level1.levelId = 1;
        save.level1.saveNodes = std::vector<game::SaveNode>{{game::StageType::HRUP, 1, 0}};
        game::SaveData::WriteSaveData(save);
        bot::RunSettings s;
        s.scene = "BotYard";
        s.dataDir = dir.path;
        s.autoplay = true;
        run = std::make_unique<bot::HeadlessRun>(s);
        std::string error;
        ASSERT_TRUE(run->Open(&error)) << error;
    }
    void TearDown() override {
        run.reset();
        engine::Assets::SetRoot("");
    }
    game::StageNode* Node(const char* name) {
        engine::GameObject* go = run->world().Find(std::string("Stations/") + name);
        return go ? go->GetComponent<game::StageNode>() : nullptr;
    }
    int Money() { return game::GameManager::instance ? game::GameManager::instance->playerMoney : -1; }
    engine::Vector3 PlayerAt() { return game::PlayerController::instance->transform()->position(); }
};

TEST_F(BotYard, CollectsThenPaysTheCheapestPadItCanAfford) {
    game::StageNode* cheap = Node("Cheap");
    game::StageNode* dear = Node("Dear");
    ASSERT_TRUE(cheap && dear);
    run->Advance(20);
    EXPECT_EQ(cheap->currentLevel, 1);  // reached round the wall, and paid standing still
    EXPECT_EQ(dear->currentLevel, 0);
    EXPECT_EQ(dear->spentMoney, 0);  // never stood on the pad it could not pay
    EXPECT_EQ(Money(), 10);
    EXPECT_EQ(run->bot()->stats().padsPaid, 1);
}

TEST_F(BotYard, WalksOutAndBackToCollectMoneyAddedUnderIt) {
    // Only the pile: the bot takes the 40 it starts on, then stands about on the pile.
    run->world().DestroyImmediate(run->world().Find("Stations"));
    run->Advance(2);
    ASSERT_EQ(Money(), 40);
    game::MoneyArea* pile = run->world().FindObjectOfType<game::MoneyArea>();
    ASSERT_TRUE(pile);
    // A pile pays only when walked into; money that lands under the player's feet needs a
    // step off and on again.
    pile->GenerateMoney(60);
    run->Advance(6);
    EXPECT_EQ(Money(), 100);
    EXPECT_EQ(pile->moneyCount, 0);
}

TEST_F(BotYard, LetsGoOfTheStickWhenThereIsNothingToDo) {
    run->world().DestroyImmediate(run->world().Find("Stations"));
    run->Advance(2);
    engine::Vector3 before = PlayerAt();
    run->Advance(3);
    engine::Vector3 after = PlayerAt();
    EXPECT_LT(std::hypot(after.x - before.x, after.z - before.z), 1e-3f);
    EXPECT_EQ(run->bot()->Steer(), engine::Vector2(0.f, 0.f));
}

}  // namespace
