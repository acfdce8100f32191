#pragma once
// Component types of the stations folder, by scene name (idempotent).
namespace game {
void RegisterStationsComponents();
}
