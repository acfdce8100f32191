#pragma once
namespace game {
// Registers the staff components by scene name. Safe to call more than once.
void RegisterWorkforceComponents();
}  // namespace game
