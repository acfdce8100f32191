/*
 * Answers reads from three in-memory maps and turns changes into one JSON text handed to
 * WriteBehind. Public calls other than Save take one process-wide lock, and all but Save and
 * Reload go through Loaded, which fills the maps the first time and again when the data folder
 * differs. Loading passes through Parse, which keeps usable entries, repairs or drops the rest and
 * rewrites the file if anything was altered. A change goes through Write: on the spot outside a
 * frame, otherwise as a dirty mark that a frame-end hook turns into a single write.
 */
#include "engine/store/PlayerPrefs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/log/ProgramErrors.h"
#include "engine/store/Files.h"
#include "engine/store/JsonText.h"
#include "engine/store/WriteBehind.h"

namespace engine {

namespace {

// The maps are independent, so one key may hold an int, a float and a text at the same time.
// Access needs the lock from M().
struct Store {
    bool loaded = false;
    bool dirty = false;  // changed in this frame, written at its end
    // Where the maps were read from and where they are written; Loaded compares it with the
    // current data folder to notice a change.
    std::string path;
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
};

// The raw store, without loading. Code that must not trigger a read or a switch of folder (the
// frame-end hook, Reload) uses this instead of Loaded.
Store& S() {
    static Store s;
    return s;
}

// Recursive because KeepOnly runs its callback under the lock, and that callback may read
// preferences on the same thread.
std::recursive_mutex& M() {
    static std::recursive_mutex m;
    return m;
}

// Empties the values only; path, loaded and dirty stay as they are, so the caller decides whether
// the empty store gets written.
void Clear(Store& s) {
    s.ints.clear();
    s.floats.clear();
    s.strings.clear();
}

// An unreadable store is moved aside and the game goes on with defaults.
void RejectFile(Store& s, const std::string& why) {
    std::string aside = Files::MoveAside(s.path);
    ProgramErrors::Report(ProgramError::Kind::KeptAside, aside.empty() ? s.path : aside,
                          "Preference store " + s.path + " is unreadable (" + why + ")" +
                              (aside.empty() ? "; it could not be moved aside" : "; kept as " + aside) +
                              "; starting with default preferences");
    // Nothing is written here: a new file appears only with the next change.
    Clear(s);
}

// Reads the entries of one section; entries of the wrong kind or beyond range are
// dropped or clamped with one line each (a few lines at most), the others are kept.
class SectionReader {
public:
    explicit SectionReader(const std::string& path) : path_(path) {}

    // `take` stores the entry itself and returns an empty string, or returns the reason it was
    // clamped or dropped, which becomes a note.
    template <class Take>
    void Read(const nlohmann::json& j, const char* section, Take take) {
        auto it = j.find(section);
        // A missing or null section counts as empty, without a note, so it does not cause a
        // rewrite.
        if (it == j.end() || it->is_null()) return;
        if (!it->is_object()) {
            Note(std::string("\"") + section + "\" is " + JsonBrief(*it) + ", not an object; its entries are dropped");
            return;
        }
        for (auto& [key, v] : it->items()) {
            std::string why = take(key, v);
            if (!why.empty()) Note(std::string(section) + "." + CutForLog(key, 40) + " " + why);
        }
    }

    bool changed() const { return notes_ > 0; }

    void Note(const std::string& text) {
        // Counting goes on past the limit because changed() depends on it. With 12 bad entries,
        // the first 8 get a line each, the 9th gives the closing line and the last 3 are silent.
        ++notes_;
        // Repairs of the player's files are the program's business: always shown.
        if (notes_ <= kMaxNotes)
            Log::ProgramError("Preference store " + path_ + ": " + text);
        else if (notes_ == kMaxNotes + 1)
            Log::ProgramError("Preference store " + path_ + ": more entries dropped or clamped");
    }

private:
    static constexpr int kMaxNotes = 8;
    std::string path_;
    int notes_ = 0;
};

// Returns an empty string for a value taken as it is. 3.0 gives 3; 2.5 is dropped and leaves `out`
// alone; 3000000000 sets `out` to 2147483647 and still returns a reason.
std::string TakeInt(const nlohmann::json& v, int& out) {
    if (!v.is_number()) return "is " + JsonBrief(v) + ", not a number; dropped";
    double d = v.is_number_float() ? v.get<double>() : 0;
    if (v.is_number_float() && d != std::floor(d)) return "is " + JsonBrief(v) + ", not a whole number; dropped";
    // The unsigned test comes first because the library's is_number_integer is also true for
    // unsigned values, and 18446744073709551615 fetched as int64_t would turn into -1.
    long double x = v.is_number_unsigned()  ? static_cast<long double>(v.get<uint64_t>())
                    : v.is_number_integer() ? static_cast<long double>(v.get<int64_t>())
                                            : static_cast<long double>(d);
    constexpr long double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Clamped before the cast, since converting a floating value outside the int range is
    // undefined.
    out = static_cast<int>(std::clamp(x, lo, hi));
    if (x < lo || x > hi) return "is " + JsonBrief(v) + ", beyond 32 bits; read as " + std::to_string(out);
    return "";
}

std::string TakeFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return "is " + JsonBrief(v) + ", not a number; dropped";
    double d = v.get<double>();
    constexpr double hi = std::numeric_limits<float>::max();
    // The same order as in TakeInt: 1e39 fits a double but not a float, so it is clamped to the
    // largest float before narrowing.
    out = static_cast<float>(std::clamp(d, -hi, hi));
    if (d < -hi || d > hi) return "is " + JsonBrief(v) + ", beyond the float range; read as " + std::to_string(out);
    return "";
}

void WriteNow(Store& s);

void Parse(Store& s, const std::string& text) {
    nlohmann::json j;
    std::string error;
    // The braces turn comments off and leave the depth limit at its default.
    if (!ParseJsonText(text, s.path, j, error, JsonParseOptions{false})) {
        RejectFile(s, error);
        return;
    }
    if (!j.is_object()) {
        RejectFile(s, "not a JSON object");
        return;
    }
    SectionReader r(s.path);
    r.Read(j, "ints", [&](const std::string& k, const nlohmann::json& v) {
        int x = 0;
        std::string why = TakeInt(v, x);
        // A clamped value has a reason too but is kept, so the word "dropped" in the reason
        // decides; rewording those messages in TakeInt or TakeFloat changes what is stored.
        if (why.empty() || why.find("dropped") == std::string::npos) s.ints[k] = x;
        return why;
    });
    r.Read(j, "floats", [&](const std::string& k, const nlohmann::json& v) {
        float x = 0;
        std::string why = TakeFloat(v, x);
        if (why.empty() || why.find("dropped") == std::string::npos) s.floats[k] = x;
        return why;
    });
    r.Read(j, "strings", [&](const std::string& k, const nlohmann::json& v) {
        if (!v.is_string()) return "is " + JsonBrief(v) + ", not a text; dropped";
        s.strings[k] = v.get<std::string>();
        // Spelled as std::string because both returns of the lambda must deduce the same type.
        return std::string();
    });
    if (r.changed()) {
        // Keep the original under a new name and store what was kept in its place.
        std::string aside = Files::MoveAside(s.path);
        if (!aside.empty()) Log::ProgramError("Preference store " + s.path + ": the original is kept as " + aside);
        WriteNow(s);
    }
}

Store& Loaded() {
    Store& s = S();
    std::string path = Files::PersistentDataPath() + "/prefs.json";
    if (s.loaded && s.path == path) return s;
    Clear(s);
    // The path must be set before Parse or RejectFile runs: both use it to name the file and move
    // it aside.
    s.loaded = true;
    s.dirty = false;
    s.path = path;
    std::string text, error;
    Files::ReadFailure why = Files::ReadFailure::None;
    // Asked before the disk, because a write still waiting or under way is newer than the file.
    if (WriteBehind::Newest(path, text)) {
        Parse(s, text);
    } else if (Files::ReadAll(path, text, &error, Files::kReadLimit, &why)) {
        Parse(s, text);
    } else if (why != Files::ReadFailure::Missing) {
        // A missing file is a normal first start and leaves the store empty without a report;
        // other read failures are reported.
        RejectFile(s, error);
    }
    return s;
}

// Texts from the game are UTF-8; anything else is replaced rather than thrown on.
std::string Dumped(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// A JSON string as the library writes it: printable ASCII without quote or backslash stands
// as it is; anything else goes through the library (escapes, the UTF-8 check).
void AppendString(std::string& out, const std::string& s) {
    // The whole text is checked before anything is appended, so the library's version never
    // follows a half-written one.
    for (unsigned char c : s)
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
            out += Dumped(s);
            return;
        }
    out += '"';
    out += s;
    out += '"';
}

// Produces for example "ints":{"a":1,"b":2}. `name` is not escaped, so it must be plain text; keys
// go through AppendString.
template <class Map, class Value>
void AppendObject(std::string& out, const char* name, const Map& map, Value value) {
    out += '"';
    out += name;
    out += "\":{";
    bool first = true;
    for (const auto& [key, v] : map) {
        if (!first) out += ',';
        first = false;
        AppendString(out, key);
        out += ':';
        value(out, v);
    }
    out += '}';
}

// The same text as the library's dump of {"floats", "ints", "strings"} (keys in order, no
// spaces), written straight out: the store is written at the end of any frame that changed
// it, and building the whole document first took most of such a frame.
std::string Serialise(const Store& s) {
    std::string out = "{";
    // Widening to double loses nothing: 0.1f is written as 0.10000000149011612 and narrows back to
    // the same float.
    AppendObject(out, "floats", s.floats, [](std::string& o, float v) { o += Dumped(static_cast<double>(v)); });
    out += ',';
    AppendObject(out, "ints", s.ints, [](std::string& o, int v) { o += std::to_string(v); });
    out += ',';
    AppendObject(out, "strings", s.strings, [](std::string& o, const std::string& v) { AppendString(o, v); });
    out += '}';
    return out;
}

void WriteNow(Store& s) {
    s.dirty = false;
    WriteBehind::Options o;
    o.order = 0;  // before the save file in the same frame
    // The path is copied because the handler may run later on the writer's thread, when the store
    // may already point to another folder.
    o.onError = [path = s.path](const std::string& error) {
        ProgramErrors::Report(ProgramError::Kind::NotWritten, path, "Preference store not written: " + error);
    };
    WriteBehind::Put(s.path, Serialise(s), std::move(o));
}

// At most one write a frame: a change in a frame waits for the frame's end.
void Write(Store& s) {
    if (!WriteBehind::InFrame()) {
        WriteNow(s);
        return;
    }
    // The first change of the frame has already asked for the frame's end; later ones are picked
    // up when the maps are serialised there.
    if (s.dirty) return;
    s.dirty = true;
    WriteBehind::FrameEndDue();
    // The static initialiser registers the hook once per process, however many frames change the
    // store.
    static bool hooked = [] {
        WriteBehind::AddFrameEndHook([] {
            std::lock_guard<std::recursive_mutex> l(M());
            Store& st = S();
            // Reload or a write on the spot may have cleared the mark since, and then there is
            // nothing left to do.
            if (st.loaded && st.dirty) WriteNow(st);
        });
        return true;
    }();
    (void)hooked;
}

}  // namespace

// Looks only among the ints: a key stored as a float or a text gives `def`, with no conversion.
int PlayerPrefs::GetInt(const std::string& key, int def) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    auto it = s.ints.find(key);
    return it == s.ints.end() ? def : it->second;
}

float PlayerPrefs::GetFloat(const std::string& key, float def) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    auto it = s.floats.find(key);
    return it == s.floats.end() ? def : it->second;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    auto it = s.strings.find(key);
    return it == s.strings.end() ? def : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    // Looked up with find, not [], which would insert 0 for a new key and make a first SetInt(key,
    // 0) look unchanged.
    auto it = s.ints.find(key);
    if (it != s.ints.end() && it->second == value) return;
    s.ints[key] = value;
    Write(s);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    auto it = s.floats.find(key);
    if (it != s.floats.end() && it->second == value) return;
    s.floats[key] = value;
    Write(s);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    auto it = s.strings.find(key);
    if (it != s.strings.end() && it->second == value) return;
    s.strings[key] = value;
    Write(s);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    return s.ints.count(key) || s.floats.count(key) || s.strings.count(key);
}

// Removes the key from all three maps, as it may be present in more than one.
void PlayerPrefs::DeleteKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    s.ints.erase(key);
    s.floats.erase(key);
    s.strings.erase(key);
    Write(s);
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    Clear(s);
    Write(s);
}

// Grouped by kind and sorted within each group; a key held under two kinds is listed twice.
std::vector<std::string> PlayerPrefs::Keys() {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    std::vector<std::string> keys;
    for (const auto& kv : s.ints) keys.push_back(kv.first);
    for (const auto& kv : s.floats) keys.push_back(kv.first);
    for (const auto& kv : s.strings) keys.push_back(kv.first);
    return keys;
}

// `keep` is asked once per map that holds the key. It must not set or delete preferences, because
// the maps are being walked while it runs.
void PlayerPrefs::KeepOnly(const std::function<bool(const std::string&)>& keep) {
    std::lock_guard<std::recursive_mutex> l(M());
    Store& s = Loaded();
    const auto drop = [&](auto& map) { return std::erase_if(map, [&](const auto& kv) { return !keep(kv.first); }); };
    // Added up rather than joined with ||, which would stop at the first map that lost a key and
    // leave the others unfiltered.
    if (drop(s.ints) + drop(s.floats) + drop(s.strings) > 0) Write(s);
}

// Flush runs the frame-end hooks first, so a change still marked dirty is included. The lock is
// not held here, so other threads can read preferences during the wait.
void PlayerPrefs::Save() { WriteBehind::Flush(); }

void PlayerPrefs::Reload() {
    std::lock_guard<std::recursive_mutex> l(M());
    // Loaded() here could switch to the new folder and clear the maps before the pending change is
    // written.
    Store& s = S();
    if (s.loaded && s.dirty) WriteNow(s);  // a change of this frame still belongs to the old folder
    s.loaded = false;
}

// Loads the store if needed, so asking for the path can read, and even repair, the file.
std::string PlayerPrefs::FilePath() {
    std::lock_guard<std::recursive_mutex> l(M());
    return Loaded().path;
}

}  // namespace engine
