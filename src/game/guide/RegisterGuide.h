#pragma once

namespace game {

// Registers the beginner's guide and the door cinematic by name for scenes.
void RegisterGuideComponents();

}  // namespace game
