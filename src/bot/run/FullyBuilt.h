#pragma once
// A save of restaurant 1 fully built: every station at its last level and every upgrade
// bought, so five staff members walk in. For benchmarks and tests that need the built
// restaurant without playing an hour to get there.
#include <string>

#include "bot/run/HeadlessRun.h"

namespace bot {

// Writes the save into `dir` (emptied first). `settings` opens the scene once to read its
// stations; false when it does not open.
bool SaveFullyBuilt(const std::string& dir, RunSettings settings);

}  // namespace bot
