#pragma once
// The hand-out gate of the drive-thru's stations: `*gate` is set to `seconds` and counted
// down each frame to exactly 0, while the station passes nothing. Start it on the station
// that owns the gate (StartCoroutine), so that it ends with the station.
#include "engine/core/Routine.h"

namespace game {

engine::Routine CountDownGate(float* gate, float seconds);

}  // namespace game
