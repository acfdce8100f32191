#include "game/state/SaveData.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/log/ProgramErrors.h"

namespace game {

using engine::Files;
using engine::Log;
using nlohmann::json;

// Durability of save writes: Synced (fsync of the temporary file before the rename and of
// the folder after it), so that a power cut cannot bring back an empty file after a
// rename the disk never saw. The file is rewritten every frame while a pad spends, so
// this was measured (bench_save_bench, release build, 25 stations in each of the three
// slots, about 4 KB): a synced SaveGameData took 0.6-0.9 ms against 0.3 ms unsynced and
// 0.16-0.2 ms for a bare unsynced write-and-rename of the same bytes; a few percent of a
// 60 fps frame, for a save that always survives. Where fsync is much slower, the
// alternative is unsynced writes plus a synced backup copy that reading falls back to.
Files::Durability SaveData::durability = Files::Durability::Synced;

GameLevel* SaveData::Slot(int n) {
    switch (n) {
        case 1: return &level1;
        case 2: return &level2;
        case 3: return &level3;
        default: return nullptr;
    }
}

const GameLevel* SaveData::Slot(int n) const { return const_cast<SaveData*>(this)->Slot(n); }

std::string SaveData::FilePath() { return Files::PersistentDataPath() + "/SaveData.json"; }

// ---------------------------------------------------------------- writing

namespace {

void Key(std::string& out, const char* key, int value) {
    out += '"';
    out += key;
    out += "\":";
    out += std::to_string(value);
}

void AppendLevel(std::string& out, const GameLevel& g) {
    out += '{';
    Key(out, "levelId", g.levelId);
    out += ",\"saveNodes\":";
    if (!g.saveNodes) {
        out += "null";
    } else {
        out += '[';
        bool first = true;
        for (const SaveNode& n : *g.saveNodes) {
            if (!first) out += ',';
            first = false;
            out += '{';
            Key(out, "stageType", static_cast<int>(n.stageType));
            out += ',';
            Key(out, "level", n.level);
            out += ',';
            Key(out, "spentMoney", n.spentMoney);
            out += '}';
        }
        out += ']';
    }
    out += ',';
    Key(out, "playerMoveSpeedLevel", g.playerMoveSpeedLevel);
    out += ',';
    Key(out, "playerCapacityLevel", g.playerCapacityLevel);
    out += ',';
    Key(out, "playerProfitsLevel", g.playerProfitsLevel);
    out += ',';
    Key(out, "staffMoveSpeedLevel", g.staffMoveSpeedLevel);
    out += ',';
    Key(out, "staffCapacityLevel", g.staffCapacityLevel);
    out += ',';
    Key(out, "staffEmployLevel", g.staffEmployLevel);
    out += ',';
    Key(out, "offlineTime", g.offlineTime);
    out += ',';
    Key(out, "offlineMoneyLevel", g.offlineMoneyLevel);
    out += '}';
}

}  // namespace

std::string SaveData::ToJson(const SaveData& d) {
    std::string out;
    out.reserve(256 + 48 * 3 * kStageTypeCount);
    out += '{';
    Key(out, "playerMoney", d.playerMoney);
    out += ',';
    Key(out, "currentLevel", d.currentLevel);
    out += ',';
    Key(out, "levelCount", d.levelCount);
    out += ",\"level1\":";
    AppendLevel(out, d.level1);
    out += ",\"level2\":";
    AppendLevel(out, d.level2);
    out += ",\"level3\":";
    AppendLevel(out, d.level3);
    out += '}';
    return out;
}

void SaveData::WriteSaveData(const SaveData& data) {
    std::string error;
    if (!Files::WriteAtomic(FilePath(), ToJson(data), &error, durability)) {
        Log::Error("Write Save Data Failed!");
        engine::ProgramErrors::Report(engine::ProgramError::Kind::NotWritten, FilePath(),
                                      "Progress not saved: " + error);
    }
}

void SaveData::WriteSaveData(std::nullptr_t) { WriteSaveData(SaveData{}); }

// ---------------------------------------------------------------- reading

namespace {

// Reads a 32-bit integer field if present; false with a reason when it is of another type
// or out of range (a larger number would wrap silently otherwise).
bool ReadInt(const json& obj, const char* key, int& field, const std::string& where, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    const json& v = *it;
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        int64_t x = v.get<int64_t>();
        if (x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max()) {
            field = static_cast<int>(x);
            return true;
        }
    } else if (v.is_number_unsigned()) {
        uint64_t x = v.get<uint64_t>();
        if (x <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            field = static_cast<int>(x);
            return true;
        }
    }
    error = where + key + " is " + v.dump() + ", not a 32-bit integer";
    return false;
}

bool ReadLevel(const json& obj, const char* key, GameLevel& g, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    const std::string where = std::string(key) + ".";
    if (!it->is_object()) {
        error = std::string(key) + " is not an object";
        return false;
    }
    const json& o = *it;
    if (!ReadInt(o, "levelId", g.levelId, where, error)) return false;
    if (auto n = o.find("saveNodes"); n != o.end() && !n->is_null()) {
        if (!n->is_array()) {
            error = where + "saveNodes is neither a list nor null";
            return false;
        }
        std::vector<SaveNode> nodes;
        nodes.reserve(n->size());
        for (size_t i = 0; i < n->size(); ++i) {
            const json& e = (*n)[i];
            const std::string at = where + "saveNodes[" + std::to_string(i) + "].";
            if (!e.is_object()) {
                error = at.substr(0, at.size() - 1) + " is not an object";
                return false;
            }
            SaveNode node;
            int type = 0;
            if (!ReadInt(e, "stageType", type, at, error) || !ReadInt(e, "level", node.level, at, error) ||
                !ReadInt(e, "spentMoney", node.spentMoney, at, error))
                return false;
            node.stageType = static_cast<StageType>(type);
            nodes.push_back(node);
        }
        g.saveNodes = std::move(nodes);
    }
    return ReadInt(o, "playerMoveSpeedLevel", g.playerMoveSpeedLevel, where, error) &&
           ReadInt(o, "playerCapacityLevel", g.playerCapacityLevel, where, error) &&
           ReadInt(o, "playerProfitsLevel", g.playerProfitsLevel, where, error) &&
           ReadInt(o, "staffMoveSpeedLevel", g.staffMoveSpeedLevel, where, error) &&
           ReadInt(o, "staffCapacityLevel", g.staffCapacityLevel, where, error) &&
           ReadInt(o, "staffEmployLevel", g.staffEmployLevel, where, error) &&
           ReadInt(o, "offlineTime", g.offlineTime, where, error) &&
           ReadInt(o, "offlineMoneyLevel", g.offlineMoneyLevel, where, error);
}

bool OnlyBlank(const std::string& s, size_t from) {
    for (size_t i = from; i < s.size(); ++i)
        if (s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '\n') return false;
    return true;
}

// Moves the unusable file out of the way so that the next write cannot replace it.
void SetAside(const std::string& path, const std::string& why) {
    std::string aside = Files::MoveAside(path);
    const std::string text = aside.empty() ? "Save file " + path + " is unreadable (" + why +
                                                 ") and could not be moved aside; starting as a new game"
                                           : "Save file " + path + " is unreadable (" + why + "); kept as " +
                                                 aside + "; starting as a new game";
    engine::ProgramErrors::Report(engine::ProgramError::Kind::KeptAside, aside.empty() ? path : aside, text);
}

}  // namespace

namespace {

std::string WithoutBom(const std::string& text) {
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
}

bool FromValue(const json& j, SaveData& out, std::string& error) {
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    SaveData d;
    if (!ReadInt(j, "playerMoney", d.playerMoney, "", error) ||
        !ReadInt(j, "currentLevel", d.currentLevel, "", error) ||
        !ReadInt(j, "levelCount", d.levelCount, "", error) || !ReadLevel(j, "level1", d.level1, error) ||
        !ReadLevel(j, "level2", d.level2, error) || !ReadLevel(j, "level3", d.level3, error))
        return false;
    out = std::move(d);
    return true;
}

}  // namespace

bool SaveData::FromJson(const std::string& text, SaveData& out, std::string& error) {
    out = SaveData{};
    json j = json::parse(WithoutBom(text), nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    return FromValue(j, out, error);
}

SaveData SaveData::ReadSaveData() {
    const std::string path = FilePath();
    if (!Files::Exists(path)) return SaveData{};
    std::string text, error;
    bool got = Files::ReadAll(path, text, &error);
    json j;
    if (got) {
        text = WithoutBom(text);
        if (OnlyBlank(text, 0)) {
            got = false;
            error = "empty file";
        } else {
            j = json::parse(text, nullptr, false);
            if (!j.is_discarded() && j.is_null()) {  // "null" yields no record either
                got = false;
                error = "the file holds null";
            }
        }
    }
    if (!got) {
        Log::Error("No Json Load");
        SetAside(path, error);
        return SaveData{};
    }
    SaveData data;
    if (j.is_discarded()) error = "not valid JSON";
    if (j.is_discarded() || !FromValue(j, data, error)) {
        SetAside(path, error);
        return SaveData{};
    }
    return data;
}

}  // namespace game
