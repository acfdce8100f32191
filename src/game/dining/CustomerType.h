#pragma once
// Kinds of customer that queue at the counter: "Prefabs/Customer" holds Normal,
// "Prefabs/VIP" holds VIP; the big eater of the special orders is BigStomachKing.

namespace game {

enum class CustomerType : int { Normal = 0, VIP = 1, BigStomachKing = 2 };

}  // namespace game
