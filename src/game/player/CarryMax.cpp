/*
 * Switches the sign object and records the state in isMax, even when no sign is set.
 */
#include "game/player/CarryMax.h"

namespace game {

void CarryMax::ShowMax(bool isShow) {
    if (max) max->SetActive(isShow);
    isMax = isShow;
}

void CarryMax::Awake() { instance = this; }

void CarryMax::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

}  // namespace game
