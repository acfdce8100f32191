#pragma once
// Component types of the game-state folder, by scene name (idempotent).
namespace game {
void RegisterStateComponents();
}
