#pragma once
// The desktop game loop: events -> joystick and UI, a world step, a frame drawn, sounds
// synced. Knows the platform only through Backend and AudioDevice.
#include <map>
#include <memory>
#include <string>

#include "app/desktop/core/AudioBridge.h"
#include "app/desktop/core/Backend.h"
#include "app/desktop/core/SceneHooks.h"
#include "app/desktop/core/SceneView.h"
#include "app/desktop/core/UiRouter.h"
#include "app/desktop/core/VirtualJoystick.h"
#include "render/FrameStats.h"

namespace engine {
class World;
}

namespace desktop {

class FrontEnd {
public:
    FrontEnd(Backend& backend, AudioDevice* audio);
    ~FrontEnd();

    // Scene names other than "demo" go to this loader (the game's scenes).
    void SetSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }

    // Runs until the window closes (or the screenshot is written); the process exit code.
    int Run(const LaunchOptions& options);

private:
    bool Start(const LaunchOptions& options);
    void HandleEvents(bool& quit);
    float ViewW() const;
    float ViewH() const;
    void Draw(bool paused);
    bool SaveScreenshot(const std::string& path);
    void SyncAudio(bool paused);

    Backend& backend_;
    AudioDevice* audio_;
    bool audioOn_ = false;
    SceneLoader loader_;
    SceneHooks hooks_;
    LaunchOptions options_;
    std::unique_ptr<engine::World> world_;
    SceneView view_;
    VirtualJoystick joystick_;
    UiRouter ui_;
    std::vector<Event> events_;
    std::vector<Voice> voices_;
    AudioBridge audioBridge_;
    bool focusPaused_ = false;
    bool manualPaused_ = false;
    int screenshotCount_ = 0;
    bool showStats_ = false;
    double frameSeconds_ = 1.0 / 60.0;  // smoothed, for the stats line
    render::FrameTimes frameTimes_;      // smoothed, for the stats line
    static Backend* s_backend;  // for the GL lookup, which takes a plain function
};

}  // namespace desktop
