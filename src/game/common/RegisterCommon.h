#pragma once
// Component types of the common folder, by scene name (idempotent).
namespace game {
void RegisterCommonComponents();
}
