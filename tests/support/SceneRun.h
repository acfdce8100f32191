#pragma once
// A scene of the game played headless in fixed frames, for the game's own tests: started as
// every game session is (game/session/GameSession.h), without the bot, so a game test
// links nothing above the game. The runner's own run (bot/run/HeadlessRun.h) is for the
// tests of the bot and the scenarios.
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/WriteBehind.h"
#include "game/session/GameSession.h"

namespace testsupport {

class SceneRun {
public:
    SceneRun() = default;
    ~SceneRun() {
        // The world goes first (what it writes while closing counts too), then the writes
        // land before the test's data folder is removed.
        world_.reset();
        engine::WriteBehind::Flush();
        engine::Joystick::Release();
    }
    SceneRun(const SceneRun&) = delete;
    SceneRun& operator=(const SceneRun&) = delete;

    // Starts the session and loads `scene`; false with the loader's reason.
    bool Open(const std::string& scene, const game::GameSession::Settings& settings, std::string* error) {
        world_ = std::make_unique<engine::World>();
        world_->time.targetFrameRate = 60;
        game::GameSession::Start(*world_, settings);
        engine::SceneManager& scenes = world_->Get<engine::SceneManager>();
        if (scenes.Load(scene)) return true;
        *error = "cannot open scene " + scene + ": " + scenes.LastError();
        return false;
    }

    void StepFrame() {
        engine::WriteBehind::Batch batch;
        world_->Step(1.f / 60.f);
    }
    void Advance(double seconds) {
        for (long f = std::lround(seconds * 60); f > 0; --f) StepFrame();
    }
    engine::World& world() { return *world_; }

private:
    std::unique_ptr<engine::World> world_;
};

}  // namespace testsupport
