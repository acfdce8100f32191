#pragma once
// The desktop game: events -> joystick and UI, a world step, a frame drawn, sounds synced,
// paced by RunFrameLoop. Knows the platform only through Backend and AudioDevice.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/desktop/core/AudioBridge.h"
#include "app/desktop/core/Backend.h"
#include "app/desktop/core/FrameLoop.h"
#include "app/desktop/core/SceneHooks.h"
#include "app/desktop/core/SceneView.h"
#include "app/desktop/core/UiRouter.h"
#include "app/desktop/core/VirtualJoystick.h"
#include "engine/log/ProgramErrors.h"
#include "render/FrameStats.h"

namespace engine {
class World;
}

namespace desktop {

class FrontEnd final : private LoopClient {
public:
    FrontEnd(Backend& backend, AudioDevice* audio);
    ~FrontEnd() override;

    // Builds the scene named in the options into the world (the game's scenes).
    void SetSceneOpener(SceneOpener opener) { opener_ = std::move(opener); }

    // Runs until the window closes (or the screenshot is written); the process exit code:
    // 0, or 1 when the program could not do its job (no window, no screenshot, progress
    // that could not be saved).
    int Run(const LaunchOptions& options);
    // Run in three steps, for a host that owns the loop (a web page calls Tick once per
    // animation frame): Begin opens the window and the scene (false: nothing to run), Tick
    // is one pass of the frame loop (false once the game quits), Finish ends the game and
    // gives the exit code.
    bool Begin(const LaunchOptions& options);
    bool Tick();
    int Finish(int code = 0);

    // The short notice shown over the game when a file could not be saved or a damaged one
    // was kept aside (empty when none); how long it stays.
    static std::string NoticeText(const engine::ProgramError& error);
    static constexpr double kNoticeSeconds = 10.0;
    // The file name of the picture taken `second` seconds into a series: "shot-0030.png".
    static std::string SeriesShotName(int second);

private:
    bool Start(const LaunchOptions& options);
    int Screenshot(const LaunchOptions& options);
    // Draws a frame and writes it (and its texts when asked); false after saying why not.
    bool Shoot(const std::string& png);
    bool SaveScreenshot(const std::string& path);
    bool WriteTextRecord(const std::string& path);
    float ViewW() const;
    float ViewH() const;

    // LoopClient
    void HandleEvents(const std::vector<Event>& events, bool& quit, bool& redraw) override;
    bool Paused() const override { return focusPaused_ || manualPaused_; }
    void PauseChanged(bool paused) override;
    void Step(float dt, double frameSeconds) override;
    void SyncAudio(bool paused) override;
    void Draw(bool paused) override;

    Backend& backend_;
    AudioDevice* audio_;
    bool audioOn_ = false;
    SceneOpener opener_;
    SceneHooks hooks_;
    LaunchOptions options_;
    std::unique_ptr<engine::World> world_;
    SceneView view_;
    VirtualJoystick joystick_;
    UiRouter ui_;
    std::vector<Voice> voices_;
    AudioBridge audioBridge_;
    bool focusPaused_ = false;
    bool manualPaused_ = false;
    int screenshotCount_ = 0;
    bool pendingShot_ = false;  // F12: keep the next frame drawn
    bool showStats_ = false;
    double frameSeconds_ = 1.0 / 60.0;  // smoothed, for the stats line
    render::FrameTimes frameTimes_;      // smoothed, for the stats line
    double gameSeconds_ = 0;            // game time the front end has stepped
    std::unique_ptr<FrameLoop> loop_;

    // Notices may be reported from the save writer's thread.
    int noticeListener_ = 0;
    std::mutex noticeMutex_;
    std::string notice_;
    double noticeUntil_ = 0;  // in gameSeconds_, or since the first frame that shows it
    bool noticeFresh_ = false;

    static Backend* s_backend;  // for the GL lookup, which takes a plain function
};

}  // namespace desktop
