#pragma once
// A recorded game for bug reports: what the player did in each frame of the desktop game
// (the frame's length, the stick, the taps on the screen's widgets, pauses), with all it
// started from (the build, the seed, the local clock, the scene, the save and preference
// files), so that the headless runner can play it again and end in the same state.
//
// The file is text, one record a line, closed by a checksum of everything before it:
//
//     snackyard-replay 1
//     build <id>
//     start {"seed":1,"clock":"2026-01-01 12:00:00","scene":"Boot","fps":60,"save":...,"prefs":...}
//     f <dt> <held 0|1> <x> <y>        a frame: its length and the stick (hex floats, exact)
//     t <x> <y>                        a tap on the screen's widgets (canvas point), before the next frame
//     a                                the player closed the advertisement on screen, before the next frame
//     w <0|1>                          the window lost or regained the focus, before the pause it brings
//     p <0|1>                          the game paused or went on (no frames pass while paused)
//     end <frames> <dump as one JSON line>
//     crc <CRC-32 of all lines above, 8 hex digits>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/store/Crc32.h"

namespace engine {
class World;
}

namespace bot {

struct ReplayStart {
    std::string build;
    unsigned seed = 1;
    std::string clock;     // the local clock at the start, engine Clock text form
    std::string scene;     // the scene the game opened
    int fps = 60;          // the world's target frame rate
    std::optional<std::string> save, prefs;  // the files' text at the start; unset: no file
};

struct ReplayFrame {
    float dt = 0;
    bool held = false;
    engine::Vector2 stick{0.f};
    std::vector<engine::Vector2> taps;  // before this frame's step
    bool closeAd = false;               // the advertisement on screen was closed, before the taps
    std::vector<bool> focus;            // the window regained (true) or lost the focus, after the taps
    std::vector<bool> pauses;           // the game paused (true) or went on, after the focus
};

struct Replay {
    ReplayStart start;
    std::vector<ReplayFrame> frames;
    nlohmann::ordered_json endDump;  // the recorded game's state at the end
};

// The state compared between a game and its replay: the state dump at `seconds` of game
// time, without the counts that only a headless run keeps, and with the player's position.
nlohmann::ordered_json ReplayDump(engine::World& world, double seconds);

// Writes a replay as the game goes; the file is complete once Finish has run.
class ReplayWriter {
public:
    bool Open(const std::string& path, const ReplayStart& start, std::string* error);
    void Tap(engine::Vector2 canvasPoint);
    void Frame(float dt, bool held, engine::Vector2 stick);
    void Pause(bool paused);
    void Focus(bool focused);
    void CloseAd();
    bool Finish(const nlohmann::ordered_json& endDump, std::string* error);
    bool open() const { return out_.is_open(); }
    double seconds() const { return seconds_; }

private:
    void Line(const std::string& line);

    std::ofstream out_;
    std::string path_;
    engine::Crc32 checksum_;
    long frames_ = 0;
    double seconds_ = 0;
};

// Reads and checks a replay: refused (false, with the reason) when it is damaged, cut
// short, or made by a build other than `build`.
bool ReadReplay(const std::string& path, const std::string& build, Replay& out, std::string* error);

// Plays a replay headless in `dataDir` (its save and preference files are written there
// first; the folder should be empty) and returns the state at the end.
bool PlayReplay(const Replay& replay, const std::string& dataDir, nlohmann::ordered_json& endDump,
                std::string* error);

// The first difference between two dumps ("money: recorded 120, replayed 100"), or "".
std::string FirstDifference(const nlohmann::ordered_json& recorded, const nlohmann::ordered_json& replayed);

}  // namespace bot
