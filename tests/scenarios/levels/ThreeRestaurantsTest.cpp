// The bot's long game: it finishes a restaurant, travels by the map, opens the next one and
// plays it. Optimised builds play the whole road from a fresh data folder (restaurant 1 to
// restaurant 3, several game hours); unoptimised ones start from a save in which
// restaurant 2 lacks its last station, so the suite stays quick and still walks the road
// from one restaurant over the map into the next.
#include <gtest/gtest.h>

#include "engine/registry/EngineComponents.h"
#include "engine/scene/SceneDocument.h"
#include "game/registry/GameComponents.h"
#include "game/state/SaveData.h"
#include "game/state/StageType.h"
#include "game/stations/StageNode.h"
#include "scenarios/runner/RunnerKit.h"

namespace {

using runnertest::kFullLength;

int UnlockedInSlot(const nlohmann::json& save, const char* slot) {
    const nlohmann::json& nodes = save[slot]["saveNodes"];
    if (!nodes.is_array()) return 0;
    int n = 0;
    for (const auto& node : nodes)
        if (node["level"].get<int>() > 0) ++n;
    return n;
}

// The stations of a restaurant scene, as a save file's list: all built (the machines, the
// counter, the drive-thru and the packing table at their top level) but the last `missing`.
std::vector<game::SaveNode> Built(const std::vector<int>& types, int missing) {
    std::vector<game::SaveNode> out;
    for (size_t i = 0; i < types.size(); ++i) {
        const int t = types[i];
        const int top = (t >= 20 && t <= 24) ? 5 : 1;
        out.push_back({static_cast<game::StageType>(t), i + missing < types.size() ? top : 0, 0});
    }
    return out;
}

void TopUpgrades(game::GameLevel& g) {
    g.playerMoveSpeedLevel = g.playerCapacityLevel = g.playerProfitsLevel = 5;
    g.staffMoveSpeedLevel = g.staffCapacityLevel = g.staffEmployLevel = 5;
}

// The station types of a restaurant scene in scene order, read from its file.
std::vector<int> StationTypes(const std::string& scene) {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    engine::World w;
    engine::GameObject* holder = w.CreateGameObject("holder");
    holder->SetActive(false);
    std::string error;
    EXPECT_TRUE(engine::BuildSceneUnder(w, scene, holder->transform(), error)) << error;
    std::vector<int> out;
    for (game::StageNode* n : holder->GetComponentsInChildren<game::StageNode>(true))
        out.push_back(static_cast<int>(n->stageType));
    return out;
}

}  // namespace

TEST(ThreeRestaurants, TheBotOpensRestaurantTwoAndThreeByTheMap) {
    const std::string dir = runnertest::ScratchDir();
    // Full length: through the boot scene from nothing. Short: a save that boots into
    // restaurant 2 with one station to buy.
    bot::RunSettings s = runnertest::Settings(dir, kFullLength ? "" : "Game_2");
    const std::vector<int> stations1 = StationTypes("Game_1");
    const std::vector<int> stations2 = StationTypes("Game_2");
    if (!kFullLength) {
        engine::Files::SetPersistentDataPath(dir);
        game::SaveData d;
        d.playerMoney = 4600;  // the last table of restaurant 2 costs 4500
        d.levelCount = 2;
        d.level1.levelId = 1;
        d.level1.saveNodes = Built(stations1, 0);
        d.level2.levelId = 2;
        d.level2.saveNodes = Built(stations2, 1);
        TopUpgrades(d.level2);
        game::SaveData::WriteSaveData(d);
    }
    auto run = runnertest::Open(s);
    const double limit = kFullLength ? 6 * 3600 : 600;
    std::string scene;
    int unlocked = 0;
    // Play until restaurant 3 has stations of its own.
    while (run->GameSeconds() < limit) {
        run->Advance(kFullLength ? 60 : 15);
        nlohmann::ordered_json dump = run->Dump();
        scene = dump["scene"].get<std::string>();
        unlocked = dump["unlocked"].get<int>();
        if (scene == "Game_3" && unlocked >= 4) break;
        if (!kFullLength && scene == "Game_3" && unlocked >= 1) break;
    }
    nlohmann::ordered_json dump = run->Dump();
    EXPECT_EQ(dump["scene"], "Game_3") << "after " << run->GameSeconds() << " s";
    EXPECT_GE(unlocked, kFullLength ? 4 : 1);
    nlohmann::json save = runnertest::ReadJsonFile(dir + "/SaveData.json");
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["levelCount"], 3);
    EXPECT_EQ(UnlockedInSlot(save, "level1"), static_cast<int>(stations1.size())) << "restaurant 1 complete";
    EXPECT_EQ(UnlockedInSlot(save, "level2"), static_cast<int>(stations2.size())) << "restaurant 2 complete";
    EXPECT_GE(UnlockedInSlot(save, "level3"), kFullLength ? 4 : 1);
    EXPECT_GE(run->bot()->traveller().trips(), kFullLength ? 2 : 1);
    std::cerr << "restaurant 3 with " << unlocked << " stations after " << run->GameSeconds() << " game s\n";
}
