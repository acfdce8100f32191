#pragma once
// The game's own scenes for the front end.
#include <string>

#include "app/desktop/core/SceneHooks.h"

namespace desktop {

// The boot flow ("Boot", which opens the stored restaurant) or a named scene, set up as
// the headless runner sets them up, with the bot on the stick for --autoplay.
bool LoadGameScene(engine::World& world, const LaunchOptions& options, SceneHooks& hooks, std::string* error);

}  // namespace desktop
