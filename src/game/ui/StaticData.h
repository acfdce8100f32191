#pragma once
// Values that live for one run of the program, across restaurants, and are never saved.
// Kept beneath the HUD, the robot and the robot menu, which all read them.
namespace game {

struct StaticData {
    // Seconds of work the cleaning robot has left; a charge sets it to kRobotCharge.
    inline static int RobotTime = 0;
    static constexpr int kRobotCharge = 180;
};

}  // namespace game
