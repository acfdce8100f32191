#pragma once
// A save of restaurant 1 fully built: every station at its last level and every upgrade
// bought, so five staff members walk in. The benchmarks that measure the built restaurant
// write it into their scratch data folder before opening the scene.
#include <filesystem>
#include <string>
#include <vector>

#include "bot/run/HeadlessRun.h"
#include "engine/core/World.h"
#include "engine/store/Files.h"
#include "game/state/SaveData.h"
#include "game/stations/StageNode.h"

namespace benchsupport {

// `settings` opens the scene once to read its stations; false when it does not open.
inline bool SaveFullyBuilt(const std::string& dir, bot::RunSettings settings) {
    std::vector<game::SaveNode> nodes;
    {
        settings.dataDir = dir;
        settings.autoplay = false;
        bot::HeadlessRun probe(settings);
        if (!probe.Open()) return false;
        for (game::StageNode* n : probe.world().FindObjectsOfType<game::StageNode>())
            nodes.push_back({n->stageType, static_cast<int>(n->nodeLevels.size()), 0});
    }
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Files::SetPersistentDataPath(dir);
    game::SaveData save;
    save.levelCount = 1;
    save.level1.levelId = 1;
    save.level1.saveNodes = nodes;
    save.level1.playerMoveSpeedLevel = save.level1.playerCapacityLevel = save.level1.playerProfitsLevel = 5;
    save.level1.staffMoveSpeedLevel = save.level1.staffCapacityLevel = save.level1.staffEmployLevel = 5;
    game::SaveData::WriteSaveData(save);
    return true;
}

}  // namespace benchsupport
