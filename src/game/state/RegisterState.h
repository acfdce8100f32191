#pragma once
// Component types of the game-state folder (GameManager and the economy values:
// ValueTemplate, PlayerAndStaffLevelManager, SpeedUp), by scene name (idempotent).
namespace game {
void RegisterStateComponents();
}
