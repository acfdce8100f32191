#pragma once
// The save file: money, the highest restaurant reached and, per restaurant slot, the level
// of every station, the six upgrade levels and the offline-earnings state. It lives in
// "SaveData.json" in the persistent data folder as one compact JSON object whose keys are
// the field names below, in this order. There is no cache: every user reads the whole
// file, changes its part and writes the whole file back.
//
// Writing goes through a temporary file that is renamed over the old one, so a crash at
// any moment leaves the old or the new save; writes are synced (see SaveData.cpp for why).
// A file that cannot be read or parsed is logged, moved aside under a new name next to it
// (never overwritten, never deleted) and the game goes on as with no file.
#include <optional>
#include <string>
#include <vector>

#include "engine/store/Files.h"
#include "game/state/StageType.h"

namespace game {

struct SaveNode {
    StageType stageType = StageType::HRUP;
    int level = 0;       // the station's currentLevel: 0 locked, 1 built, higher upgrades
    int spentMoney = 0;  // paid towards the next level
};

struct GameLevel {
    int levelId = 0;  // 1, 2 or 3 once the slot has been saved; 0 in a slot never saved
    std::optional<std::vector<SaveNode>> saveNodes;  // absent (null) until first saved
    int playerMoveSpeedLevel = 0;
    int playerCapacityLevel = 0;
    int playerProfitsLevel = 0;
    int staffMoveSpeedLevel = 0;
    int staffCapacityLevel = 0;
    int staffEmployLevel = 0;
    int offlineTime = 0;        // seconds away collected and not yet paid out
    int offlineMoneyLevel = 0;  // offline-earnings upgrade bought on the map
};

class SaveData {
public:
    int playerMoney = 0;
    int currentLevel = 0;  // restaurant that saved last (written, never read back)
    int levelCount = 0;    // highest restaurant entered so far
    GameLevel level1;
    GameLevel level2;
    GameLevel level3;

    // Slot of restaurant n: level1..level3 for 1..3, nullptr for any other number.
    GameLevel* Slot(int n);
    const GameLevel* Slot(int n) const;

    // The stored state; a fresh SaveData when there is no file or it cannot be used.
    static SaveData ReadSaveData();
    // Stores `data`; the nullptr form stores a fresh SaveData. A failed write is logged
    // ("Write Save Data Failed!" and the reason) and the old file stays as it was.
    static void WriteSaveData(const SaveData& data);
    static void WriteSaveData(std::nullptr_t);

    // Persistent data folder + "/SaveData.json".
    static std::string FilePath();

    // The file's text form, and its strict reading: false with a reason when the text is
    // not a JSON object of this shape (wrong types, numbers outside 32 bits). Keys that
    // match no field are ignored; absent keys keep their defaults.
    static std::string ToJson(const SaveData& data);
    static bool FromJson(const std::string& text, SaveData& out, std::string& error);

    // How hard a write insists on reaching the disk (see SaveData.cpp for the choice).
    static engine::Files::Durability durability;
};

}  // namespace game
