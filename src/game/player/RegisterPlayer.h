#pragma once
// Component types of the player folder, by scene name (idempotent).
namespace game {
void RegisterPlayerComponents();
}
