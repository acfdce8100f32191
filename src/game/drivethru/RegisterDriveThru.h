#pragma once
namespace game {
// Registers the drive-thru components by scene name. Safe to call more than once.
void RegisterDriveThruComponents();
}  // namespace game
