/*
 * Opens the scene in a short-lived run to list its stations, then replaces the folder's contents
 * with a save that puts each at its last level.
 */
#include "bot/run/FullyBuilt.h"

#include <filesystem>
#include <vector>

#include "engine/core/World.h"
#include "engine/store/Files.h"
#include "game/state/SaveData.h"
#include "game/stations/StageNode.h"

namespace bot {

bool SaveFullyBuilt(const std::string& dir, RunSettings settings) {
    std::vector<game::SaveNode> nodes;
    {
        settings.dataDir = dir;
        settings.autoplay = false;
        // The probe lives only in this block: its destructor flushes pending writes, so they land
        // before the folder is emptied below.
        HeadlessRun probe(settings);
        if (!probe.Open()) return false;
        // The size of `nodeLevels` serves as the station's highest level.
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

}  // namespace bot
