#include "bot/run/StateDump.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/Tags.h"
#include "game/state/GameManager.h"
#include "game/state/StageType.h"
#include "game/specials/SpecialsDump.h"
#include "game/stations/MoneyArea.h"
#include "game/stations/StageNode.h"
#include "game/ui/UiDump.h"
#include "game/workforce/StaffManager.h"

namespace bot {

using nlohmann::ordered_json;

namespace {

// Customers ever made in this installation (the counter's preference key).
int CustomersCreated() { return engine::PlayerPrefs::GetInt("total", 0); }

std::string SceneName(engine::World& world) {
    engine::SceneManager* scenes = world.Find<engine::SceneManager>();
    return scenes ? scenes->Active().name : std::string();
}

}  // namespace

int UnlockedCount(engine::World& world) {
    int n = 0;
    for (auto* node : world.FindObjectsOfType<game::StageNode>())
        if (node->currentLevel > 0) ++n;
    return n;
}

ordered_json BuildStateDump(engine::World& world, double gameSeconds, int customersServed) {
    ordered_json j;
    j["scene"] = SceneName(world);
    j["time"] = gameSeconds;
    game::GameManager* gm = game::GameManager::instance.get();
    j["money"] = gm ? gm->playerMoney : 0;
    j["levelCount"] = gm ? gm->levelCount : 0;
    j["unlocked"] = UnlockedCount(world);

    ordered_json nodes = ordered_json::array();
    for (auto* node : world.FindObjectsOfType<game::StageNode>()) {
        ordered_json n;
        n["stageType"] = game::StageTypeName(node->stageType);
        n["level"] = node->currentLevel;
        n["maxLevel"] = node->maxLevel;
        n["spentMoney"] = node->spentMoney;
        nodes.push_back(n);
    }
    j["nodes"] = nodes;

    ordered_json levels;
    levels["playerMoveSpeedLevel"] = gm ? gm->playerMoveSpeedLevel : 0;
    levels["playerCapacityLevel"] = gm ? gm->playerCapacityLevel : 0;
    levels["playerProfitsLevel"] = gm ? gm->playerProfitsLevel : 0;
    levels["staffMoveSpeedLevel"] = gm ? gm->staffMoveSpeedLevel : 0;
    levels["staffCapacityLevel"] = gm ? gm->staffCapacityLevel : 0;
    levels["staffEmployLevel"] = gm ? gm->staffEmployLevel : 0;
    j["upgrades"] = levels;

    j["customersCreated"] = CustomersCreated();
    j["customersServed"] = customersServed;

    ordered_json piles = ordered_json::array();
    for (auto* pile : world.FindObjectsOfType<game::MoneyArea>()) {
        ordered_json p;
        p["key"] = pile->moneyKey;
        p["count"] = pile->moneyCount;
        piles.push_back(p);
    }
    j["piles"] = piles;
    // Staff members: those the staff office hired (its own count), else whoever wears the
    // staff tag.
    if (game::StaffManager* office = game::StaffManager::instance.get()) {
        j["staff"] = office->HiredCount();
        // What the hired staff did this run: loads carried and the work still open.
        game::StaffManager::Summary s = office->GetSummary();
        ordered_json work;
        work["busy"] = s.busy;
        work["foodTrips"] = s.foodTrips;
        work["trashTrips"] = s.trashTrips;
        work["packageTrips"] = s.packageTrips;
        work["openWork"] = s.openWork;
        work["robotTables"] = s.robotTables;
        j["staffWork"] = work;
    } else {
        j["staff"] = world.FindGameObjectsWithTag(game::Tags::Worker).size();
    }
    j["hud"] = game::HudDump();
    j["switches"] = game::SwitchesDump();
    j["specialOrder"] = game::SpecialOrderDump(&world);
    return j;
}

int InvestedMoney(engine::World& world) {
    long total = 0;
    for (auto* node : world.FindObjectsOfType<game::StageNode>()) {
        for (int k = 0; k < node->currentLevel && k < static_cast<int>(node->nodeLevels.size()); ++k)
            total += std::max(0, node->nodeLevels[static_cast<size_t>(k)].needMoney);
        total += node->spentMoney;
    }
    return static_cast<int>(std::min<long>(total, 2147483647L));
}

std::string ProgressLine(engine::World& world, double gameSeconds, int customersServed) {
    game::GameManager* gm = game::GameManager::instance.get();
    char buf[200];
    std::snprintf(buf, sizeof buf, "t=%5.0fs money=%d invested=%d unlocked=%d customers=%d served=%d", gameSeconds,
                  gm ? gm->playerMoney : 0, InvestedMoney(world), UnlockedCount(world), CustomersCreated(),
                  customersServed);
    return buf;
}

}  // namespace bot
