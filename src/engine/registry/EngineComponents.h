#pragma once

namespace engine {

// Makes every engine component type known by name (physics, navigation, visuals,
// animation, audio, UI), so scenes, prefabs and template copies can create them. The
// programs and test set-ups call this once before loading anything; calling it again is
// harmless.
void RegisterEngineComponents();

}  // namespace engine
