#pragma once
// Sits on the level object of a station of the restaurant: when that level is first shown
// it unlocks the robot's station, and the very first time on this installation the guide's
// camera shows the station ("RobotNodeTime").
#include "engine/core/Component.h"

namespace game {

class UnlockRobotNode : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
