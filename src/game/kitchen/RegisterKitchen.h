#pragma once
// Component types of the kitchen folder, by scene name (idempotent).
namespace game {
void RegisterKitchenComponents();
}
