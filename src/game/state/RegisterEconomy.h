#pragma once
// Component types of the economy values (ValueTemplate, PlayerAndStaffLevelManager,
// SpeedUp), by scene name (idempotent).
namespace game {
void RegisterEconomyComponents();
}
