#include "bot/run/StateDump.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "game/ads/AdsDump.h"
#include "game/common/Tags.h"
#include "game/drivethru/DriveCarCounterController.h"
#include "game/drivethru/PackageTableController.h"
#include "game/guide/BeginnersGuide.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/StageType.h"
#include "game/specials/SpecialsDump.h"
#include "game/stations/MoneyArea.h"
#include "game/stations/StageNode.h"
#include "bot/autoplay/Errands.h"
#include "game/ui/OffLineRewardUI.h"
#include "game/ui/UiDump.h"
#include "game/ui/StaticData.h"
#include "game/workforce/CleanerController.h"
#include "game/workforce/StaffManager.h"

namespace bot {

using nlohmann::ordered_json;

namespace {

// Customers ever made in this installation (the counter's preference key).
int CustomersCreated() { return engine::PlayerPrefs::GetInt("total", 0); }

// The save file's highest restaurant reached: the game's own copy lags a first visit by one
// scene start. Read without side effects (a damaged file is left where it is); null without
// a usable file.
ordered_json SavedLevelCount() {
    std::string text, error;
    game::SaveData save;
    if (!engine::Files::ReadAll(game::SaveData::FilePath(), text) || !game::SaveData::FromJson(text, save, error))
        return nullptr;
    return save.levelCount;
}

int StationCount(engine::World& world) { return static_cast<int>(world.FindObjectsOfType<game::StageNode>().size()); }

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
    j["levelCount"] = SavedLevelCount();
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
    // The offline earnings of this restaurant: seconds collected, the offer (the popup's
    // own amount while it is open) and whether the popup is open.
    ordered_json offline;
    game::OffLineRewardUI* popup = OffLinePopup(world);
    const bool open = popup && popup->IsOfferOpen() && popup->gameObject()->activeInHierarchy();
    offline["seconds"] = gm ? gm->GetLevelOffLineTime(gm->currentLevel) : 0;
    offline["offer"] = open ? popup->money : (gm ? gm->GetOffLineMoney(gm->currentLevel) : 0);
    offline["open"] = open;
    j["offline"] = offline;
    // The drive-thru: cars made over all play, those served and waiting in this visit, and
    // the packing table's two piles.
    ordered_json cars;
    game::DriveCarCounterController* window = game::DriveCarCounterController::Instance.get();
    cars["created"] = engine::PlayerPrefs::GetInt("totalCarNum", 0);
    cars["served"] = window ? window->carsServed : 0;
    cars["inLine"] = window ? window->CarsInLine() : 0;
    j["cars"] = cars;
    ordered_json packing;
    packing["intake"] = game::PackageTableController::currentBurgerCount;
    packing["packages"] = game::PackageTableController::currentPackageCount;
    j["packing"] = packing;
    // The cleaning robot: its working time left (kept over the run), the tables it
    // finished in this visit and what it does now ("none" without a robot).
    ordered_json robot;
    game::CleanerController* cleaner = game::CleanerController::instance.get();
    robot["time"] = game::StaticData::RobotTime;
    robot["tablesCleaned"] = cleaner ? cleaner->tablesCleaned : 0;
    robot["state"] = cleaner ? cleaner->State() : "none";
    j["robot"] = robot;
    j["hud"] = game::HudDump();
    j["switches"] = game::SwitchesDump();
    j["ads"] = game::AdsDump();
    j["boosts"] = game::BoostsDump();
    j["specialOrder"] = game::SpecialOrderDump();
    // The beginner's guide: its step (19 once over) and the caption it shows ("" when none).
    ordered_json guide;
    game::BeginnersGuide* g = game::BeginnersGuide::instance.get();
    guide["step"] = g ? g->index : -1;
    const bool captionShown = g && g->text && g->text->gameObject()->activeInHierarchy() && g->text->enabled();
    guide["caption"] = captionShown && !g->IsOver() ? g->Caption() : std::string();
    j["guide"] = guide;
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
    std::snprintf(buf, sizeof buf, "t=%5.0fs  money %d  invested %d  unlocked %d/%d  customers %d  served %d",
                  gameSeconds, gm ? gm->playerMoney : 0, InvestedMoney(world), UnlockedCount(world),
                  StationCount(world), CustomersCreated(), customersServed);
    return buf;
}

}  // namespace bot
