#pragma once
// A small restaurant built in code, to develop and take screenshots against before the
// game's own scenes are drawn: tiled floor, walls, counter, a machine, tables, a money
// pile, an unlock pad, a player figure steered by the joystick and a few customers.
#include "app/desktop/core/SceneHooks.h"

namespace desktop {

bool BuildDemoScene(engine::World& world, const LaunchOptions& options, SceneHooks& hooks, std::string* error);
// Registers the demo's own components (for template copies); idempotent.
void RegisterDemoComponents();

}  // namespace desktop
