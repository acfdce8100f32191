#pragma once
// Kinds of upgrade badge shown over a station: what its next upgrade improves.

namespace game {

enum class UpStateType : int { Money = 0, Time = 1, Worker = 2, Max = 3 };

}  // namespace game
