#pragma once
// Leaving a scene behind the loading overlay, the one routine behind every route (the HUD's
// map button and special-order travel, the map's icons and close button):
//
//   1. the next scene loads in the background with its activation held back;
//   2. once it is built (progress 0.9) the object pool is emptied and the event bus dropped;
//   3. 1.5 s later the new scene is let in.
//
// A scene file that does not load fails in step 1, before anything of the running scene
// was torn down: the staff still get work and the HUD still hears money. `onFail` then
// runs with the reason (the caller lifts its overlay and makes its buttons usable again).
#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace game {

struct SceneChange {
    static constexpr float kActivationDelay = 1.5f;  // after the background load is ready
    static constexpr double kReadyProgress = 0.9;

    // False with the reason when `sceneName` is not a scene name or has no file.
    static bool Exists(const std::string& sceneName, std::string* why = nullptr);
    // The routine; start it on the component whose scene is left.
    static engine::Routine Load(std::string sceneName, std::function<void(const std::string& why)> onFail);
};

}  // namespace game
