#pragma once
// Every component type of the game, registered by scene name: one call per game folder.
// Programs and test set-ups call this once (it is idempotent).
namespace game {
void RegisterGameComponents();
}
