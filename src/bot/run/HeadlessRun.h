#pragma once
// One headless run of the game: a world of its own, started as every game session is
// (game/session/GameSession.h: the data folder, the seed, the pinned local clock), the
// first scene (the boot flow or a named scene), fixed frames, and the bot on the joystick
// when asked. The runner program, the scenario tests and the
// benchmarks all drive the game through this, so they see the same game.
//
//     bot::RunSettings s;  s.scene = "Game_1";  s.autoplay = true;  s.dataDir = dir;
//     bot::HeadlessRun run(s);
//     if (!run.Open(&error)) ...;
//     run.Advance(1800);
//     std::cout << run.Dump().dump(2);
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "bot/autoplay/Bot.h"
#include "bot/run/CarsServedCounter.h"
#include "bot/run/ServedCounter.h"

namespace engine {
class World;
}

namespace bot {

struct RunSettings {
    std::string scene;  // empty: the boot scene, which opens the stored restaurant
    int fps = 60;
    unsigned seed = 1;
    std::string dataDir;  // empty: the default data folder
    bool autoplay = false;
    // Tap "Claim" on the offline-earnings popup as soon as it shows (the bot always does).
    bool claimOffline = false;
    // The local clock at the start; unset: the system clock.
    std::optional<std::chrono::system_clock::time_point> startTime;
};

class HeadlessRun {
public:
    explicit HeadlessRun(RunSettings settings);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Sets up and loads the first scene; false with the reason when it cannot be opened.
    bool Open(std::string* error = nullptr);

    // One frame of 1/fps seconds (the bot steers first).
    void StepFrame();
    // How long the last frame took: the bot's look and steer, and the game's own frame
    // (logic, physics, navigation), in wall-clock microseconds.
    struct FrameCost {
        double botUs = 0;
        double gameUs = 0;
    };
    const FrameCost& LastFrameCost() const { return lastCost_; }
    // Frames until `seconds` more game time have passed (rounded to whole frames).
    // `everyMinute`, when given, runs after each whole simulated minute.
    void Advance(double seconds, const std::function<void(HeadlessRun&)>& everyMinute = {});

    double GameSeconds() const { return static_cast<double>(frames_) / settings_.fps; }
    long Frames() const { return frames_; }
    engine::World& world() { return *world_; }
    Bot* bot() { return settings_.autoplay ? &bot_ : nullptr; }
    // Offline offers taken with the claimOffline setting.
    int OffLineClaims() const { return offlineClaims_; }
    // Customers served so far (looked at now).
    int Served() {
        served_.Observe(*world_, GameSeconds());
        return served_.count();
    }
    const RunSettings& settings() const { return settings_; }

    // The state of the game now (see StateDump.h).
    nlohmann::ordered_json Dump();
    // One line for a progress report.
    std::string ProgressLine();

private:
    RunSettings settings_;
    std::unique_ptr<engine::World> world_;
    Bot bot_;
    ServedCounter served_;
    CarsServedCounter cars_;  // drive-thru cars served, over the restaurants of the run
    long frames_ = 0;
    FrameCost lastCost_;
    int offlineClaims_ = 0;
    double nextObserve_ = 0;
};

}  // namespace bot
