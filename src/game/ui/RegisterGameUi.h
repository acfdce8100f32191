#pragma once
// Component types of the game's interface folder, by scene name (idempotent). Named apart
// from the engine's own widget registration.
namespace game {
void RegisterGameUiComponents();
}
