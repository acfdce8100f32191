#include "game/state/SaveData.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/log/ProgramErrors.h"
#include "engine/store/JsonText.h"
#include "engine/store/WriteBehind.h"
#include "game/state/Prefs.h"

namespace game {

using engine::Files;
using engine::Log;
using nlohmann::json;

// Durability of save writes: Synced (fsync of the temporary file before the rename and of
// the folder after it), so that a power cut cannot bring back an empty file after a
// rename the disk never saw. Writes made during a frame happen on the store's writer
// thread (one per frame at most), so the fsync no longer stalls the frame; bench_save_bench
// compares a whole SaveGameData with a bare write + rename of the same bytes.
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

// ---------------------------------------------------------------- the field tables

namespace {

// What a read accepts for one number; a value outside is clamped into it.
struct Range {
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
};
constexpr Range kAny{};
constexpr Range kCount{0, std::numeric_limits<int>::max()};
constexpr Range kSlotNumber{0, SaveData::kSlotCount};
constexpr Range kUpgrade{0, UpgradeLevels::kMaxLevel};
// No loop runs over it; the cap keeps the earnings formula inside 32 bits.
constexpr Range kOfflineMoneyLevel{0, 100000};
// The scene knows each station's maximum (CheckedStationLevel); this bound only keeps a
// wild number out of every loop and index.
constexpr Range kStationLevel{0, 1000};

// Walks the fields of the three records in the file's order; the writer and the reader
// implement it, so a key is named once. A later format version adds its keys here
// (with the version they appear in) and keeps reading the old ones.
class SaveFields {
public:
    virtual ~SaveFields() = default;
    virtual void Int(const char* key, int& v, Range r) = 0;
    virtual void Stage(const char* key, StageType& v) = 0;
    virtual void Slot(const char* key, GameLevel& g) = 0;
    virtual void Nodes(const char* key, std::optional<std::vector<SaveNode>>& nodes) = 0;
};

void Fields(SaveData& d, SaveFields& f) {
    f.Int("playerMoney", d.playerMoney, kCount);
    f.Int("currentLevel", d.currentLevel, kAny);
    f.Int("levelCount", d.levelCount, kSlotNumber);
    f.Slot("level1", d.level1);
    f.Slot("level2", d.level2);
    f.Slot("level3", d.level3);
}

void Fields(GameLevel& g, SaveFields& f) {
    f.Int("levelId", g.levelId, kSlotNumber);
    f.Nodes("saveNodes", g.saveNodes);
    for (const UpgradeLevels::Field& u : UpgradeLevels::kFields) f.Int(u.key, g.*u.member, kUpgrade);
    f.Int("offlineTime", g.offlineTime, kCount);
    f.Int("offlineMoneyLevel", g.offlineMoneyLevel, kOfflineMoneyLevel);
}

void Fields(SaveNode& n, SaveFields& f) {
    f.Stage("stageType", n.stageType);
    f.Int("level", n.level, kStationLevel);
    f.Int("spentMoney", n.spentMoney, kCount);
}

// ---------------------------------------------------------------- writing

class Writer final : public SaveFields {
public:
    explicit Writer(std::string& out) : out_(out) {}
    template <class R>
    void Record(R& r) {
        out_ += '{';
        first_ = true;
        Fields(r, *this);
        out_ += '}';
        first_ = false;
    }
    void Int(const char* key, int& v, Range) override {
        Key(key);
        out_ += std::to_string(v);
    }
    void Stage(const char* key, StageType& v) override {
        int x = static_cast<int>(v);
        Int(key, x, kAny);
    }
    void Slot(const char* key, GameLevel& g) override {
        Key(key);
        Record(g);
    }
    void Nodes(const char* key, std::optional<std::vector<SaveNode>>& nodes) override {
        Key(key);
        if (!nodes) {
            out_ += "null";
            return;
        }
        out_ += '[';
        for (size_t i = 0; i < nodes->size(); ++i) {
            if (i) out_ += ',';
            Record((*nodes)[i]);
        }
        out_ += ']';
        first_ = false;
    }

private:
    void Key(const char* key) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += key;
        out_ += "\":";
    }
    std::string& out_;
    bool first_ = true;
};

// ---------------------------------------------------------------- reading

// Reads one record's fields from a JSON object. Values of the wrong type stop the read
// (the file is not ours); numbers are brought into range, with a note each.
class Reader final : public SaveFields {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    bool Root(const json& j, SaveData& d) {
        if (!j.is_object()) return Fail("", "is " + engine::JsonBrief(j) + ", not a JSON object");
        obj_ = &j;
        Fields(d, *this);
        return error_.empty();
    }
    const std::string& error() const { return error_; }
    bool repaired() const { return notes_ > 0; }

    void Int(const char* key, int& v, Range r) override {
        const json* j = Find(key);
        if (!j || !error_.empty()) return;
        if (!j->is_number()) {
            Fail(key, "is " + engine::JsonBrief(*j) + ", not a number");
            return;
        }
        long double x;
        if (j->is_number_unsigned())
            x = static_cast<long double>(j->get<uint64_t>());
        else if (j->is_number_integer())
            x = static_cast<long double>(j->get<int64_t>());
        else {
            double d = j->get<double>();
            if (d != std::floor(d)) {
                Note(key, "is " + engine::JsonBrief(*j) + ", not a whole number; left at " + std::to_string(v));
                return;
            }
            x = static_cast<long double>(d);
        }
        if (x < r.min || x > r.max) {
            v = x < r.min ? r.min : r.max;
            Note(key, "is " + engine::JsonBrief(*j) + ", outside " + std::to_string(r.min) + ".." +
                          std::to_string(r.max) + "; read as " + std::to_string(v));
            return;
        }
        v = static_cast<int>(x);
    }

    void Stage(const char* key, StageType& v) override {
        int x = -1;
        Int(key, x, kAny);
        if (!error_.empty()) return;
        if (x < 0 || x >= kStageTypeCount) {
            badStage_ = true;
            return;
        }
        v = static_cast<StageType>(x);
    }

    void Slot(const char* key, GameLevel& g) override {
        const json* j = Find(key);
        if (!j || !error_.empty()) return;  // absent or null: a slot never saved
        if (!j->is_object()) {
            Fail(key, "is " + engine::JsonBrief(*j) + ", not an object");
            return;
        }
        Nested(key, j, [&] { Fields(g, *this); });
    }

    void Nodes(const char* key, std::optional<std::vector<SaveNode>>& nodes) override {
        const json* j = Find(key);
        if (!j || !error_.empty()) return;
        if (!j->is_array()) {
            Fail(key, "is " + engine::JsonBrief(*j) + ", neither a list nor null");
            return;
        }
        std::vector<SaveNode> list;
        std::map<int, size_t> byType;  // stage type -> index in list
        for (size_t i = 0; i < j->size() && error_.empty(); ++i) {
            const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
            const json& e = (*j)[i];
            if (!e.is_object()) {
                Note(at.c_str(), "is " + engine::JsonBrief(e) + ", not a station record; dropped");
                continue;
            }
            SaveNode node;
            badStage_ = false;
            Nested(at, &e, [&] { Fields(node, *this); });
            if (!error_.empty()) break;
            if (badStage_ || !e.contains("stageType")) {
                Note(at.c_str(), "has no known stageType; dropped");
                continue;
            }
            auto [it, fresh] = byType.try_emplace(static_cast<int>(node.stageType), list.size());
            if (fresh) {
                list.push_back(node);
                continue;
            }
            // A second record of one station: keep the one with more progress.
            SaveNode& kept = list[it->second];
            bool more = node.level > kept.level || (node.level == kept.level && node.spentMoney > kept.spentMoney);
            Note(at.c_str(), "repeats station " + StageTypeName(node.stageType) + "; kept the one with " +
                                 (more ? "this" : "the earlier") + " progress");
            if (more) kept = node;
        }
        nodes = std::move(list);
    }

private:
    // The value under `key`; null counts as absent (the file's own "none").
    const json* Find(const char* key) {
        auto it = obj_->find(key);
        if (it == obj_->end() || it->is_null()) return nullptr;
        return &*it;
    }

    template <class Fn>
    void Nested(const std::string& key, const json* j, Fn fn) {
        const json* outerObj = obj_;
        std::string outerWhere = where_;
        where_ = where_ + key + ".";
        obj_ = j;
        fn();
        obj_ = outerObj;
        where_ = std::move(outerWhere);
    }

    bool Fail(const char* key, const std::string& what) {
        if (error_.empty()) error_ = where_ + key + " " + what;
        return false;
    }

    void Note(const char* key, const std::string& what) {
        // A repair of the player's progress is the program's business: always shown.
        ++notes_;
        if (notes_ <= kMaxNotes)
            Log::ProgramError("Save file " + file_ + ": " + where_ + key + " " + what);
        else if (notes_ == kMaxNotes + 1)
            Log::ProgramError("Save file " + file_ + ": more values out of range (not listed)");
    }

    static constexpr int kMaxNotes = 10;
    std::string file_;
    const json* obj_ = nullptr;
    std::string where_;
    std::string error_;
    int notes_ = 0;
    bool badStage_ = false;
};

// The text without a byte-order mark and surrounding blanks.
std::string Trimmed(const std::string& text) {
    size_t from = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    size_t first = text.find_first_not_of(" \t\r\n", from);
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A save that could neither be read nor moved aside: no write may replace it.
std::mutex g_guardMutex;
std::string g_guarded;

bool Guarded(const std::string& path) {
    std::lock_guard<std::mutex> l(g_guardMutex);
    return !g_guarded.empty() && g_guarded == path;
}

// The new game that follows starts as a first launch: the progress kept in the
// preferences (piles, guide, special orders, boosts, offline stamp) goes aside too.
std::string ResetProgressPrefs() {
    std::string error;
    const std::string copy = Prefs::ResetProgress(&error);
    if (!copy.empty()) return "; the progress in the preferences is kept as " + copy + " and reset";
    if (!error.empty()) return "; the progress in the preferences is reset (" + error + ")";
    return "";
}

// Moves the unusable file out of the way so that the next write cannot replace it; one
// that cannot be moved is guarded instead: the game then plays without saving over it.
void SetAside(const std::string& path, const std::string& why, const char* what = "is unreadable") {
    std::string aside = Files::MoveAside(path);
    const std::string reason = engine::CutForLog(why, 200);
    if (aside.empty()) {
        std::lock_guard<std::mutex> l(g_guardMutex);
        g_guarded = path;
    }
    const std::string prefs = ResetProgressPrefs();
    const std::string text =
        aside.empty() ? "Save file " + path + " " + what + " (" + reason +
                            ") and could not be moved aside; starting as a new game that is not saved, so that "
                            "the file is never written over" + prefs
                      : "Save file " + path + " " + what + " (" + reason + "); kept as " + aside +
                            "; starting as a new game" + prefs;
    // The player sees a notice naming the file (and it reaches standard error).
    engine::ProgramErrors::Report(engine::ProgramError::Kind::KeptAside, aside.empty() ? path : aside, text);
}

// The last record read or written, with the bytes it came from, so a read that finds
// the same bytes (pending or on disk) costs no parse.
struct Known {
    std::mutex m;
    std::string path;
    std::string bytes;
    SaveData data;
    bool valid = false;
    Files::Stamp stamp;  // of the file it was read from, when read from the disk
    bool fromDisk = false;
};

Known& K() {
    static Known k;
    return k;
}

void Remember(const std::string& path, const std::string& bytes, const SaveData& data,
              const Files::Stamp* stamp = nullptr) {
    Known& k = K();
    std::lock_guard<std::mutex> l(k.m);
    k.path = path;
    k.bytes = bytes;
    k.data = data;
    k.valid = true;
    k.fromDisk = stamp != nullptr;
    if (stamp) k.stamp = *stamp;
}

// The record last read from the disk, while the file is still the one it came from.
bool RecallUnchanged(const std::string& path, SaveData& out) {
    Known& k = K();
    std::lock_guard<std::mutex> l(k.m);
    Files::Stamp now;
    if (!k.valid || !k.fromDisk || k.path != path || !Files::StampOf(path, now) || !(now == k.stamp)) return false;
    out = k.data;
    return true;
}

bool Recall(const std::string& path, const std::string& bytes, SaveData& out) {
    Known& k = K();
    std::lock_guard<std::mutex> l(k.m);
    if (!k.valid || k.path != path || k.bytes != bytes) return false;
    out = k.data;
    return true;
}

bool RecallAny(const std::string& path, SaveData& out) {
    Known& k = K();
    std::lock_guard<std::mutex> l(k.m);
    if (!k.valid || k.path != path) return false;
    out = k.data;
    return true;
}

}  // namespace

std::string SaveData::ToJson(const SaveData& d) {
    std::string out;
    out.reserve(256 + 48 * 3 * kStageTypeCount);
    Writer(out).Record(const_cast<SaveData&>(d));
    return out;
}

void SaveData::WriteSaveData(const SaveData& data) {
    const std::string path = FilePath();
    if (Guarded(path)) {
        Log::Error("Write Save Data Failed!");
        engine::ProgramErrors::Report(engine::ProgramError::Kind::NotWritten, path,
                                      "Progress not saved: " + path +
                                          " could not be read and is not written over; move it away or make it "
                                          "readable, then start again");
        return;
    }
    std::string bytes = ToJson(data);
    Remember(path, bytes, data);
    engine::WriteBehind::Options o;
    o.durability = durability;
    o.onError = [path](const std::string& error) {
        Log::Error("Write Save Data Failed!");
        engine::ProgramErrors::Report(engine::ProgramError::Kind::NotWritten, path, "Progress not saved: " + error);
    };
    engine::WriteBehind::Put(path, std::move(bytes), std::move(o));
}

void SaveData::WriteSaveData(std::nullptr_t) { WriteSaveData(SaveData{}); }

bool SaveData::FromJson(const std::string& text, SaveData& out, std::string& error, const std::string& file,
                        bool* repaired) {
    out = SaveData{};
    if (repaired) *repaired = false;
    json j;
    if (!engine::ParseJsonText(text, file, j, error, engine::JsonParseOptions{false})) return false;
    Reader r(file);
    SaveData d;
    if (!r.Root(j, d)) {
        error = r.error();
        return false;
    }
    if (repaired) *repaired = r.repaired();
    out = std::move(d);
    return true;
}

int SaveData::CheckedStationLevel(StageType type, int level, int maxLevel) {
    if (maxLevel < 0) maxLevel = 0;
    if (level >= 0 && level <= maxLevel) return level;
    int checked = level < 0 ? 0 : maxLevel;
    Log::ProgramError("Save file " + FilePath() + ": level of station " + StageTypeName(type) + " is " +
                 std::to_string(level) + ", outside 0.." + std::to_string(maxLevel) + "; read as " +
                 std::to_string(checked));
    return checked;
}

void SaveData::Open() { (void)ReadSaveData(); }

SaveData SaveData::ReadSaveData() {
    const std::string path = FilePath();
    std::string text;
    SaveData data;
    // The newest record this program wrote, while the file is still that record.
    if (engine::WriteBehind::Newest(path, text)) {
        if (Recall(path, text, data)) return data;
        std::string error;
        if (FromJson(text, data, error, path)) {
            Remember(path, text, data);
            return data;
        }
    }
    if (RecallUnchanged(path, data)) return data;
    std::string error;
    Files::ReadFailure why = Files::ReadFailure::None;
    Files::Stamp stamp;
    bool stamped = Files::StampOf(path, stamp);
    if (!Files::ReadAll(path, text, &error, Files::kReadLimit, &why)) {
        if (why == Files::ReadFailure::Missing) return SaveData{};
        if (why == Files::ReadFailure::Io) {
            // The file may be fine and the disk only failing now: with progress already
            // loaded, go on with it (a write then stores no less than the file held).
            SaveData known;
            if (RecallAny(path, known)) {
                Log::ProgramError("Save file " + path + " cannot be read now (" + error +
                                  "); going on with the progress already loaded");
                return known;
            }
            // Nothing known: the new game must not replace what may be a whole restaurant.
            SetAside(path, error, "cannot be read");
            return SaveData{};
        }
        Log::Error("No Json Load");
        SetAside(path, error);
        return SaveData{};
    }
    const std::string body = Trimmed(text);
    if (body.empty() || body == "null") {
        Log::Error("No Json Load");  // "null" yields no record either
        SetAside(path, body.empty() ? "empty file" : "the file holds null");
        return SaveData{};
    }
    bool repaired = false;
    if (!FromJson(text, data, error, path, &repaired)) {
        SetAside(path, error);
        return SaveData{};
    }
    if (repaired) {
        // The next write stores the repaired record; the original stays beside it.
        std::string why;
        const std::string copy = Files::KeepCopy(path, "before-repair", &why);
        Log::ProgramError(copy.empty() ? "Save file " + path + ": no copy of the original could be kept (" + why + ")"
                                       : "Save file " + path + ": the original is kept as " + copy);
    }
    Remember(path, text, data, stamped ? &stamp : nullptr);
    return data;
}

}  // namespace game
