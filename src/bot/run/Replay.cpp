/*
 * Turns a played game into lines of checksummed text, reads such a text back and plays it
 * headless, so that the end states of both can be compared. The writer wants Open first, then the
 * events of a gap followed by the Frame they precede, then Finish. The reader gathers those events
 * until the next frame line and stores them in that frame. Playing restores the save and
 * preference files, feeds the input to a HeadlessRun's world and steps it by the recorded lengths.
 * ReplayDump supplies the state after playing, and FirstDifference tells where two such states
 * part.
 */
#include "bot/run/Replay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "bot/run/HeadlessRun.h"
#include "bot/run/StateDump.h"
#include "engine/clock/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "engine/store/Crc32.h"
#include "engine/store/Files.h"
#include "engine/store/JsonText.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/WriteBehind.h"
#include "engine/ui/UiInput.h"
#include "game/common/Tags.h"
#include "game/state/SaveData.h"
#include "sdk/ads/SimulatedAdNetwork.h"
#include "sdk/app/AppEvents.h"
#include "sdk/app/LocalServices.h"

namespace bot {

namespace {

// The reader compares this together with the newline after it, so a first line such as
// "snackyard-replay 12" is refused.
constexpr const char* kMagic = "snackyard-replay 1";

// Hex digits hold the float's exact bits (0.5 may come out as 0x1p-1), so strtof gives back the
// same value. A rounded decimal could let the replay drift from the game.
std::string Hex(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
    return buf;
}

// A finite number within [lo, hi]: a NaN or an infinity in a replay would reach the game's
// float-to-int conversions.
bool ParseFloat(const std::string& s, float& out, float lo = -1e6f, float hi = 1e6f) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The end test refuses trailing characters, as in "1.5x". An empty word would pass it, because
    // strtof then stops at the terminator, so emptiness is tested apart; that is how a missing
    // word on a line is caught.
    return end && *end == '\0' && !s.empty() && std::isfinite(out) && out >= lo && out <= hi;
}

// Longest frame a replay may hold: the front end never steps more than this at once.
constexpr float kMaxFrameSeconds = 10.f;

// A JSON line of the replay, with the depth bound every reader of the game has.
bool ParseLine(const std::string& text, nlohmann::ordered_json& out, std::string& why) {
    // Parsed twice: the first pass applies the depth bound, so it has to come before the second,
    // which keeps the keys in their written order. The second reports failure as a discarded value
    // and does not throw.
    nlohmann::json check;
    if (!engine::ParseJsonText(text, "replay", check, why, engine::JsonParseOptions{false})) return false;
    out = nlohmann::ordered_json::parse(text, nullptr, false);
    return !out.is_discarded();
}

// A whole number of the JSON value within [lo, hi] (a float-to-unsigned conversion of 1e85
// is undefined).
template <class T>
bool WholeNumber(const nlohmann::ordered_json& j, long long lo, long long hi, T& out) {
    long long v = 0;
    if (j.is_number_unsigned()) {
        const unsigned long long u = j.get<unsigned long long>();
        // Compared while still unsigned: a value of 2^63 or more would turn negative in the cast
        // below. This needs hi to be zero or more.
        if (u > static_cast<unsigned long long>(hi)) return false;
        v = static_cast<long long>(u);
    } else if (j.is_number_integer()) {
        v = j.get<long long>();
    } else {
        // A number written with a fraction, such as 60.0, is refused too.
        return false;
    }
    if (v < lo || v > hi) return false;
    // Loses nothing as long as the caller's range fits T, as 0 to 4294967295 does for the seed.
    out = static_cast<T>(v);
    return true;
}

// Returns false in every case, so a caller can report and leave in one statement; error may be
// null.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

nlohmann::ordered_json ReplayDump(engine::World& world, double seconds) {
    nlohmann::ordered_json j = BuildStateDump(world, seconds, 0);
    // The 0 passed above is only a filler, so the key goes and is not compared.
    j.erase("customersServed");
    // Where the player walked to: the stick's work shows here first.
    if (engine::GameObject* player = world.FindWithTag(game::Tags::Player)) {
        const engine::Vector3 p = player->transform()->position();
        // Without a player the key is absent, and a comparison with a dump that has it shows
        // "nothing" on that side.
        j["player"] = {p.x, p.y, p.z};
    }
    return j;
}

// ---------------------------------------------------------------- writing

void ReplayWriter::Line(const std::string& line) {
    // The newline is summed as well, so the checksum covers the very bytes written.
    out_ << line << '\n';
    checksum_.Add(line);
    checksum_.Add("\n");
}

bool ReplayWriter::Open(const std::string& path, const ReplayStart& start, std::string* error) {
    path_ = path;
    // Binary mode keeps '\n' a single byte on Windows too; a translated line end would break both
    // the checksum and the test of the first line.
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return Fail(error, "cannot write the replay " + path);
    nlohmann::ordered_json s;
    s["seed"] = start.seed;
    s["clock"] = start.clock;
    s["scene"] = start.scene;
    s["fps"] = start.fps;
    // Null means there was no file, while an empty string means an empty one; playing writes a
    // file only for the latter.
    s["save"] = start.save ? nlohmann::ordered_json(*start.save) : nlohmann::ordered_json(nullptr);
    s["prefs"] = start.prefs ? nlohmann::ordered_json(*start.prefs) : nlohmann::ordered_json(nullptr);
    Line(kMagic);
    Line("build " + start.build);
    // dump() without an indent stays on one line and escapes the newlines inside the save text, so
    // the record cannot split.
    Line("start " + s.dump());
    return static_cast<bool>(out_);
}

// Call it before the Frame that the tap belongs to: the reader hands it to the next frame line.
void ReplayWriter::Tap(engine::Vector2 p) { Line("t " + Hex(p.x) + " " + Hex(p.y)); }

// Closes the gap since the last frame. The reader refuses a length outside 0 to 10 seconds or a
// stick axis outside -2 to 2. The seconds are summed as floats into a double, just as PlayReplay
// does, so both sums agree to the last bit.
void ReplayWriter::Frame(float dt, bool held, engine::Vector2 stick) {
    Line("f " + Hex(dt) + (held ? " 1 " : " 0 ") + Hex(stick.x) + " " + Hex(stick.y));
    ++frames_;
    seconds_ += dt;
}

// Pauses keep their order among themselves, but the reader lists them apart from the focus changes
// of the same gap.
void ReplayWriter::Pause(bool paused) { Line(paused ? "p 1" : "p 0"); }

void ReplayWriter::Focus(bool focused) { Line(focused ? "w 1" : "w 0"); }

void ReplayWriter::CloseAd() { Line("a"); }

bool ReplayWriter::Finish(const nlohmann::ordered_json& endDump, std::string* error) {
    Line("end " + std::to_string(frames_) + " " + endDump.dump());
    char crc[24];
    std::snprintf(crc, sizeof crc, "crc %08x", checksum_.value());
    // Written past Line(), since the checksum cannot include itself.
    out_ << crc << '\n';
    out_.close();
    // Tested after close(), which flushes what is still buffered. A failed write in an earlier
    // record leaves its mark on the stream and is reported here as well.
    if (out_.fail()) return Fail(error, "cannot write the replay " + path_);
    return true;
}

// ---------------------------------------------------------------- reading

bool ReadReplay(const std::string& path, const std::string& build, Replay& out, std::string* error) {
    std::string text, why;
    if (!engine::Files::ReadAll(path, text, &why)) return Fail(error, why);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (text.rfind(std::string(kMagic) + "\n", 0) != 0)
        return Fail(error, path + " is not a Snackyard replay");
    // The checksum line closes the file; everything before it is what it sums.
    const size_t last = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string::npos;
    if (last == std::string::npos || text.compare(last + 1, 4, "crc ") != 0 || text.back() != '\n')
        return Fail(error, path + " is cut short: it does not end with its checksum");
    char crc[16];
    // Takes last + 1 bytes, so the newline that ends the "end" record is included, as the writer
    // summed it.
    std::snprintf(crc, sizeof crc, "%08x", engine::Crc32::Of(std::string_view(text).substr(0, last + 1)));
    // With "x\ncrc 12345678\n" the size is 15 and last is 1: the digits start at 6 and 15 - 1 - 6
    // = 8 of them are compared, leaving out the closing newline.
    if (text.substr(last + 5, text.size() - last - 6) != crc)
        return Fail(error, path + " is damaged: its checksum does not match");

    std::istringstream in(text.substr(0, last + 1));
    std::string line;
    std::getline(in, line);  // the magic line
    Replay r;
    bool ended = false;
    std::vector<engine::Vector2> pendingTaps;  // they belong to the next frame
    bool pendingClose = false;
    std::vector<bool> pendingPauses;
    std::vector<bool> pendingFocus;
    // Holds line by reference, so the message quotes the record being read when it is called.
    auto bad = [&](const std::string& what) { return Fail(error, path + " is damaged: " + what + ": " + line); };
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "build") {
            // Reads one word, so a build id must hold no blanks to pass the comparison after the
            // loop.
            words >> r.start.build;
        } else if (kind == "start") {
            nlohmann::ordered_json st;
            std::string why;
            if (!ParseLine(line.size() > 6 ? line.substr(6) : std::string(), st, why) || !st.is_object())
                return bad("the start is not a JSON object");
            const auto text = [&](const char* key, std::string& to) {
                if (!st.contains(key) || !st[key].is_string()) return false;
                to = st[key].get<std::string>();
                return true;
            };
            const auto optionalText = [&](const char* key, std::optional<std::string>& to) {
                // The key must be there even when its value is null; null leaves the optional
                // unset.
                if (!st.contains(key) || !(st[key].is_null() || st[key].is_string())) return false;
                if (st[key].is_string()) to = st[key].get<std::string>();
                return true;
            };
            if (!st.contains("seed") || !WholeNumber(st["seed"], 0, 0xFFFFFFFFLL, r.start.seed))
                return bad("the start's seed is not a whole number from 0 to 4294967295");
            if (!st.contains("fps") || !WholeNumber(st["fps"], 1, 1000, r.start.fps))
                return bad("the start's fps is not a whole number from 1 to 1000");
            if (!text("clock", r.start.clock) || !text("scene", r.start.scene) || !optionalText("save", r.start.save) ||
                !optionalText("prefs", r.start.prefs))
                return bad("the start lacks a value");
            if (!engine::Clock::Parse(r.start.clock))
                return bad("the start's clock is not a date and time of the years " +
                           std::to_string(engine::Clock::kFirstYear) + " to " + std::to_string(engine::Clock::kLastYear));
        } else if (kind == "f") {
            std::string dt, held, x, y;
            ReplayFrame f;
            words >> dt >> held >> x >> y;
            if (!ParseFloat(dt, f.dt, 0.f, kMaxFrameSeconds) || !ParseFloat(x, f.stick.x, -2.f, 2.f) ||
                !ParseFloat(y, f.stick.y, -2.f, 2.f) || (held != "0" && held != "1"))
                return bad("a frame");
            f.held = held == "1";
            f.taps = std::move(pendingTaps);
            // A moved-from vector has no promised content, so it is emptied before the next
            // frame's events go in.
            pendingTaps.clear();
            f.closeAd = std::exchange(pendingClose, false);
            f.pauses = std::move(pendingPauses);
            pendingPauses.clear();
            f.focus = std::move(pendingFocus);
            pendingFocus.clear();
            r.frames.push_back(std::move(f));
        } else if (kind == "t") {
            std::string x, y;
            engine::Vector2 p;
            words >> x >> y;
            if (!ParseFloat(x, p.x) || !ParseFloat(y, p.y)) return bad("a tap");
            pendingTaps.push_back(p);
        } else if (kind == "a") {
            pendingClose = true;
        } else if (kind == "p") {
            std::string on;
            words >> on;
            if (on != "0" && on != "1") return bad("a pause");
            pendingPauses.push_back(on == "1");
        } else if (kind == "w") {
            std::string on;
            words >> on;
            if (on != "0" && on != "1") return bad("a change of focus");
            pendingFocus.push_back(on == "1");
        } else if (kind == "end") {
            long frames = -1;
            words >> frames;
            std::string rest;
            std::getline(words, rest);
            std::string why;
            // The count must match the frames read: "end 3" after two frame lines is refused. The
            // blank left before the JSON does no harm to the parse.
            if (!ParseLine(rest, r.endDump, why) || frames != static_cast<long>(r.frames.size()) ||
                !r.endDump.is_object())
                return bad("the end");
            ended = true;
        } else {
            // Refused and not skipped, because a lost event would make the replay part from the
            // game.
            return bad("an unknown line");
        }
    }
    if (!ended) return Fail(error, path + " is cut short: it has no end");
    // Checked after the records, so a damaged file is reported as damaged whatever its build.
    if (r.start.build != build)
        return Fail(error, path + " was recorded by build " + r.start.build + "; this is build " + build +
                               ": a replay plays only on the build that recorded it");
    // Reached only when all checks passed; a refused file leaves the caller's replay untouched.
    out = std::move(r);
    return true;
}

// ---------------------------------------------------------------- playing

bool PlayReplay(const Replay& replay, const std::string& dataDir, nlohmann::ordered_json& endDump,
                std::string* error) {
    // The files as they were when the recording started.
    engine::Files::SetPersistentDataPath(dataDir);
    const std::pair<const std::optional<std::string>*, std::string> files[] = {
        {&replay.start.save, game::SaveData::FilePath()}, {&replay.start.prefs, engine::PlayerPrefs::FilePath()}};
    for (const auto& [text, path] : files) {
        std::string why;
        // An unset text writes nothing and removes nothing: a file already in the folder would
        // stay, which is why it should be empty.
        if (*text && !engine::Files::WriteAtomic(path, **text, &why)) return Fail(error, why);
    }
    // The outside services as the desktop game has them: the player closes advertisements.
    sdk::UseLocalServices({false});
    // Autoplay and claimOffline keep their default of false, so that the recorded input alone
    // drives the game.
    RunSettings s;
    s.scene = replay.start.scene;
    s.seed = replay.start.seed;
    s.fps = replay.start.fps;
    s.dataDir = dataDir;
    s.startTime = engine::Clock::Parse(replay.start.clock);
    if (!s.startTime) return Fail(error, "the replay's clock \"" + replay.start.clock + "\" is not a date and time");
    HeadlessRun run(s);
    if (!run.Open(error)) return false;
    engine::World& world = run.world();
    double seconds = 0;
    for (const ReplayFrame& f : replay.frames) {
        engine::WriteBehind::Batch batch;  // the recorded taps write with their frame, as in the game
        if (f.closeAd)
            if (sdk::SimulatedAdNetwork* net = sdk::AdNetwork::Simulated(); net && net->Showing()) net->Close();
        for (const engine::Vector2& p : f.taps) engine::UiInput::Tap(world, p);
        // As the front end tells the game. While paused no frame passes, so a pause and the
        // focus changes around it share one gap; the game's focus rule only asks whether
        // the focus was lost before play went on, which this order keeps.
        for (bool focused : f.focus) sdk::AppEvents::NotifyFocus(focused);
        for (bool paused : f.pauses) sdk::AppEvents::NotifyPause(paused);
        if (f.held) engine::Joystick::Set(f.stick);
        else engine::Joystick::Release();
        // Steps the world itself and not run.StepFrame(), whose frames last a fixed 1/fps; the
        // recorded lengths vary.
        world.Step(f.dt);
        seconds += f.dt;
    }
    endDump = ReplayDump(world, seconds);
    return true;
}

std::string FirstDifference(const nlohmann::ordered_json& recorded, const nlohmann::ordered_json& replayed) {
    const nlohmann::json a = recorded, b = replayed;  // key order does not matter
    // Numbers compare by value, so a count read from text equals the same count in the live dump
    // whatever its integer type. Fractions have no tolerance: the last bit counts.
    nlohmann::json patch = nlohmann::json::diff(a, b);
    if (patch.empty()) return "";
    const auto& first = patch[0];
    const std::string where = first.value("path", std::string("/"));
    const nlohmann::json::json_pointer ptr(where);
    // A key present on one side only shows as "nothing" on the other. Money of 120 against 100
    // gives "/money: recorded 120, replayed 100".
    const std::string was = a.contains(ptr) ? a.at(ptr).dump() : "nothing";
    const std::string now = b.contains(ptr) ? b.at(ptr).dump() : "nothing";
    return where + ": recorded " + was + ", replayed " + now;
}

}  // namespace bot
