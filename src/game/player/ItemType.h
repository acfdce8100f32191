#pragma once
// What a carry stack holds. Every food item, whatever machine made it, is a Burger here,
// so counters, tables and the packing table treat all food alike.

namespace game {

enum class ItemType : int { Nothing = 0, Burger = 1, Trash = 2, Package = 3 };

}  // namespace game
