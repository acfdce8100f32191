#pragma once
// The station slots live with the save file (the save stores them by value); stations use
// the same enum.
#include "game/state/StageType.h"
