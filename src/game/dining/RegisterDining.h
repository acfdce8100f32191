#pragma once
// Makes the dining room's components known by name to scenes, prefabs and template
// copies. Safe to call more than once.
namespace game {
void RegisterDiningComponents();
}
