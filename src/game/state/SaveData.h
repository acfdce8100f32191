#pragma once
// The save file: money, the highest restaurant reached and, per restaurant slot, the level
// of every station, the six upgrade levels and the offline-earnings state. It lives in
// "SaveData.json" in the persistent data folder as one compact JSON object whose keys are
// the field names below, in this order. Every user reads the whole record, changes its
// part and writes the whole record back.
//
// The fields are listed once, in the Fields() tables of SaveData.cpp: the writer, the
// reader and the ranges a read accepts all come from there.
//
// Writing goes through a temporary file that is renamed over the old one, so a crash at
// any moment leaves the old or the new save; writes are synced, and those made during a
// frame are written together at its end off the main thread (engine/store/WriteBehind.h).
// A read sees the newest record, written or still pending, without parsing the file again.
//
// Reading takes any bytes. Numbers are checked into their field's range (clamped, one
// short line naming the file and the field); a null slot or number reads as absent; a
// whole number written with a fraction (777.0) reads as that number; a second record of a
// station is dropped (the one with more progress is kept). A file that still cannot be
// used (not JSON, wrong types, too large, not a regular file, or one the program may not
// read) is logged, moved aside under a new name next to it (never overwritten, never
// deleted) and the game goes on as a first launch: the progress kept in the preferences
// is copied aside and reset too. A file that cannot even be moved is never written over:
// the new game is then not saved, and says so. A read that fails for an input/output
// error once the game has loaded the file keeps going with the record it knows.
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/store/Files.h"
#include "game/state/StageType.h"

namespace game {

// The six upgrade levels of one restaurant, as kept by GameManager and in each save slot.
struct UpgradeLevels {
    static constexpr int kMaxLevel = 5;
    int playerMoveSpeedLevel = 0;
    int playerCapacityLevel = 0;
    int playerProfitsLevel = 0;
    int staffMoveSpeedLevel = 0;
    int staffCapacityLevel = 0;
    int staffEmployLevel = 0;  // hired staff

    // The one list of the six: key and member, in the file's order.
    struct Field {
        const char* key;
        int UpgradeLevels::*member;
    };
    static constexpr Field kFields[] = {
        {"playerMoveSpeedLevel", &UpgradeLevels::playerMoveSpeedLevel},
        {"playerCapacityLevel", &UpgradeLevels::playerCapacityLevel},
        {"playerProfitsLevel", &UpgradeLevels::playerProfitsLevel},
        {"staffMoveSpeedLevel", &UpgradeLevels::staffMoveSpeedLevel},
        {"staffCapacityLevel", &UpgradeLevels::staffCapacityLevel},
        {"staffEmployLevel", &UpgradeLevels::staffEmployLevel},
    };
    // For the engine's describers (scene values, copies, the state dump).
    void DescribeLevels(engine::Describer& d) {
        for (const Field& f : kFields) d(f.key, this->*f.member);
    }
    UpgradeLevels& levels() { return *this; }
    const UpgradeLevels& levels() const { return *this; }
};

struct SaveNode {
    StageType stageType = StageType::HRUP;
    int level = 0;       // the station's currentLevel: 0 locked, 1 built, higher upgrades
    int spentMoney = 0;  // paid towards the next level
};

struct GameLevel : UpgradeLevels {
    int levelId = 0;  // 1, 2 or 3 once the slot has been saved; 0 in a slot never saved
    std::optional<std::vector<SaveNode>> saveNodes;  // absent (null) until first saved
    int offlineTime = 0;        // seconds away collected and not yet paid out
    int offlineMoneyLevel = 0;  // offline-earnings upgrade bought on the map
};

class SaveData {
public:
    static constexpr int kSlotCount = 3;
    // The format written today; a later format may add or rename keys (see Fields()).
    static constexpr int kFormatVersion = 1;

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
    // Reads the save once as a program opens its data folder, before any scene: a save
    // that cannot be used is set aside (with the progress in the preferences) before a
    // money pile or the guide reads its key.
    static void Open();
    // Stores `data`; the nullptr form stores a fresh SaveData. A failed write is logged
    // ("Write Save Data Failed!" and the reason) and the old file stays as it was.
    static void WriteSaveData(const SaveData& data);
    static void WriteSaveData(std::nullptr_t);

    // Persistent data folder + "/SaveData.json".
    static std::string FilePath();

    // The file's text form, and its reading: false with a reason when the text cannot be
    // used (not JSON, not an object, a value of the wrong type); numbers are checked into
    // range as described above, with a line naming `file` for each change. Keys that
    // match no field are ignored; absent keys keep their defaults.
    static std::string ToJson(const SaveData& data);
    // `repaired` (when given) tells whether a value had to be brought into range.
    static bool FromJson(const std::string& text, SaveData& out, std::string& error,
                         const std::string& file = "SaveData.json", bool* repaired = nullptr);

    // Station levels are checked against the scene's own maximum when the stations get
    // them: the level `level` of station `type` clamped into 0..maxLevel, with one line
    // naming the save file when it was outside.
    static int CheckedStationLevel(StageType type, int level, int maxLevel);

    // How hard a write insists on reaching the disk (see SaveData.cpp for the choice).
    static engine::Files::Durability durability;
};

}  // namespace game
