#pragma once
// What the bot does about advertisements, as a player who likes free things would: under a
// full-screen advertisement it waits; on a boost pad's offer it watches the video when one
// is ready (every boost pays: money, speed or capacity for nothing) and closes the offer
// otherwise; on an upgrade panel it takes a level that only a video buys. When tables wait
// dirty and the cleaning robot has no time left, it opens the robot menu from the HUD's
// robot button and watches the video that charges the robot; a robot menu open for
// nothing (the player walked over the station) it closes.
namespace engine {
class World;
}

namespace bot {

class AdsTaps {
public:
    // Taps what is worth tapping now; true while the bot should stand still (an
    // advertisement or a boost offer is on screen).
    bool Hold(engine::World& world, double now);

private:
    // The robot menu: opened when the robot is wanted, watched or closed once open. True
    // while the menu is up (the player is held there).
    bool RobotMenu(engine::World& world, double now, bool canTap);

    double lastTap_ = -1.0;
};

// A rewarded video could be watched now.
bool RewardedVideoReady();

}  // namespace bot
