#include "game/player/CarryMax.h"

namespace game {

CarryMax* CarryMax::instance = nullptr;

void CarryMax::ShowMax(bool isShow) {
    if (max) max->SetActive(isShow);
    isMax = isShow;
}

void CarryMax::Awake() { instance = this; }

void CarryMax::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace game
