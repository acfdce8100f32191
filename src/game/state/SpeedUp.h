#pragma once
// Debug switch: each press toggles the game between ten times and normal speed.
#include "engine/core/Component.h"

namespace game {

class SpeedUp : public engine::Component {
public:
    bool isSpeedUp = false;

    void MadeInHeaven();
};

}  // namespace game
