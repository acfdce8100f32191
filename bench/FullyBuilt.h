#pragma once
// The fully built restaurant the benchmarks measure (see bot/run/FullyBuilt.h).
#include "bot/run/FullyBuilt.h"

namespace benchsupport {
using bot::SaveFullyBuilt;
}  // namespace benchsupport
