#pragma once
// Makes the special orders' components known by name to scenes, prefabs and template
// copies. Safe to call more than once.
namespace game {
void RegisterSpecialsComponents();
}
