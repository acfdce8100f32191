// The stations in a scene file: the player walks from pad to pad and onto the money pile.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/registry/GameComponents.h"
#include "game/session/GameSession.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/TempDataDir.h"
#include "game/stations/MoneyArea.h"
#include "game/stations/StageNode.h"

namespace {

struct AssetRoot {
    AssetRoot() {
        // The data folder is found from this source file's own path. The root is shared, so the
        // destructor sets it back however the test ends.
        std::filesystem::path here = std::filesystem::path(__FILE__).parent_path() / "data";
        engine::Assets::SetRoot(here.string());
    }
    ~AssetRoot() { engine::Assets::SetRoot(""); }
};

TEST(StationsScene, ThePlayerBuysTheDoorThenTheCounterAndCollectsItsPile) {
    // The temporary directory is made first so that the save written below goes there. That save
    // in turn comes before the session starts and the scene restores from it.
    testsupport::TempDataDir dir;
    AssetRoot assets;
    game::SaveData start;
    start.playerMoney = 200;
    game::SaveData::WriteSaveData(start);

    engine::World world;
    game::GameSession::Start(world);
    ASSERT_TRUE(world.Get<engine::SceneManager>().Load("Game_1"));
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60.f);
    };
    // Two frames let the scene start and restore before its pads are checked.
    frames(2);

    auto* door = world.Find("Door")->GetComponent<game::StageNode>();
    auto* counter = world.Find("Counter")->GetComponent<game::StageNode>();
    engine::Transform* player = world.Find("Player")->transform();
    ASSERT_TRUE(door->area->activeSelf());
    EXPECT_FALSE(counter->area->activeSelf());

    // Moving the player is enough to buy: no stick is held, so spending starts once the contact is
    // reported.
    player->SetPosition({0.f, 0.f, 0.f});
    frames(60);
    EXPECT_EQ(door->currentLevel, 1);
    EXPECT_TRUE(door->nodeLevels[0].posStage->activeSelf());
    EXPECT_TRUE(counter->area->activeSelf());

    player->SetPosition({10.f, 0.f, 0.f});
    frames(120);
    EXPECT_EQ(counter->currentLevel, 1);
    // Door and counter cost 140 together: 200 - 140 = 60.
    EXPECT_EQ(game::GameManager::instance->playerMoney, 60);

    // The counter's pile came with it, holding its start money under a key of its own.
    auto* pile = world.Find("Counter/CounterLevel1/MoneyParent/MoneyArea")->GetComponent<game::MoneyArea>();
    EXPECT_EQ(pile->moneyKey, "Game_1:Counter/CounterLevel1/MoneyParent (Transform)");
    EXPECT_EQ(pile->moneyCount, 5);
    player->SetPosition({10.f, 0.f, 5.f});
    frames(3);
    // The pile's 5 units bring 60 to 65. Below, the default of -1 would give away a missing key.
    EXPECT_EQ(game::GameManager::instance->playerMoney, 65);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(pile->moneyKey, -1), 0);
}

}  // namespace
