#pragma once
// The autoplay bot: plays the restaurant through the joystick only, as a person would. It
// reads the scene (Sight), picks something to do, walks there and stands still where
// standing still matters: on a pad to pay, on the selling spot to sell, in an oven's zone
// to take pizzas.
//
//     bot::Bot bot;
//     bot.Attach(world);
//     every frame, before world.Step: bot.Tick();   // or use bot.Steer() as the stick
//
// What it does, most urgent first: throws trash away; pays the cheapest pad it can afford
// (unlocks, and upgrades of working stations), or buys the cheapest upgrade of player or
// staff it can afford on an upgrade panel (standing on the office's pad and tapping the
// row's coin button, as a finger would; see SetTapsPanels); brings carried food to the counter and
// sells it while no cashier is hired; serves a waiting customer; cleans a dirty table;
// collects money when that buys the next pad (or a fair amount lies about); fetches food
// when the counter runs low; otherwise waits at the selling spot. With the drive-thru
// built it also takes finished packages to the window, serves the waiting car while no
// window worker is hired, and brings food to the packer once the counter is stocked.
// Advertisements: it waits under one, watches the video of a boost offer or a pad that a
// video buys, and takes a level that only a video buys; when tables wait dirty and the
// robot has no time left it charges the robot from the robot menu (AdsTaps). Beside that it takes the
// offline-earnings offer, and once a restaurant is complete it travels by the map to open
// the next one (see Errands.h).
// While a special customer waits for its order, food goes to it first, and the full order
// is collected with a tap on the delivery panel's plain collect button.
#include <ostream>
#include <string>

#include "bot/autoplay/AdsTaps.h"
#include "bot/autoplay/Errands.h"
#include "bot/autoplay/Sight.h"
#include "bot/autoplay/Walker.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class World;
class Component;
class GameObject;
}  // namespace engine

namespace bot {

enum class Goal {
    None, PayPad, BuyUpgrade, CollectPile, TakeFood, DropFood, Sell, CleanTable, ThrowTrash, Wait,
    // the drive-thru (BotDriveThru.cpp)
    TakePackages, DropPackages, ServeCars, FeedPacker,
    // special orders (SpecialSight.cpp)
    DeliverSpecial, CollectSpecial
};
const char* GoalName(Goal g);

class Bot {
public:
    void Attach(engine::World& world);
    void Detach();
    bool IsAttached() const { return world_ != nullptr; }

    // The stick for this frame; zero means the stick is let go.
    engine::Vector2 Steer();
    // Steer, and put the result on the engine's joystick.
    void Tick();

    Goal goal() const { return goal_; }
    // What the bot has done so far.
    struct Stats {
        int padsPaid = 0;       // levels bought
        int upgradesBought = 0; // upgrade levels bought on the panels
        int pilesCollected = 0;
        int specialItems = 0;   // items handed to special customers
        int goals = 0;          // goals started
    };
    const Stats& stats() const { return stats_; }
    // Whether the bot buys the six upgrades on the offices' panels with a tap (on by
    // default); without, it plays with the stick alone.
    void SetTapsPanels(bool on) { tapsPanels_ = on; }
    // Travels by the map to open restaurants up to `n` once each is complete (3 by default;
    // 1 keeps the bot in its restaurant).
    void SetLastRestaurant(int n) { traveller_.SetLastRestaurant(n); }
    const Traveller& traveller() const { return traveller_; }
    // Writes a line per goal started (game time, goal, where), for watching the bot play.
    void SetTrace(std::ostream* out) { trace_ = out; }

private:
    struct Target {
        engine::Ref<engine::Component> what;  // the pad, pile, machine or table
        Spot spot;
        int level = 0;  // the node's level (or the upgrade's) when the goal started
        int row = 0;    // the upgrade row
        int price = 0;
    };

    struct Choice {
        Goal goal = Goal::None;
        engine::Component* what = nullptr;
        Spot spot;
        int level = 0;
        int row = 0;
        int price = 0;
    };
    // What to do next, from what is seen now.
    Choice Pick(const Sight& v) const;
    void Start(const Choice& c);
    // The drive-thru's errands: `urgent` ones come before the counter's (a load in hand
    // for the window or the packer), the others fill the quiet moments. False: none.
    bool PickDriveThru(const Sight& v, bool urgent, Choice& out) const;
    // Whether a drive-thru goal is over (`settled`: seconds in its zone).
    bool DoneDriveThru(const Sight& v, double settled);
    // Enter-only zones: when the player is already inside, walk out first.
    void StepOutIfInside();
    bool Done(const Sight& v);
    // Walks into the goal's zone, leaving it first when it must be entered anew.
    engine::Vector2 Approach(const Sight& v);
    engine::Vector2 Still();
    // On the office's pad: taps the coin button of the row being bought.
    void TapUpgrade();
    // A tap in the middle of a button on the screen (not twice within kTapGap).
    void TapButton(engine::GameObject* button);
    double Now() const;

    engine::World* world_ = nullptr;
    Walker walker_;
    SceneIndex index_;
    Goal goal_ = Goal::None;
    Target target_;
    double goalStart_ = 0;
    double arrivedAt_ = -1;   // when the player settled in the zone (-1: not yet)
    double lastChoice_ = -1e9;
    bool mustLeave_ = false;
    bool tapsPanels_ = true;
    double lastTap_ = -1e9;  // step out of the zone before going in (enter-only triggers)
    engine::Vector3 exitPoint_{0.f};
    Stats stats_;
    Traveller traveller_;
    std::ostream* trace_ = nullptr;
    AdsTaps adsTaps_;
};

}  // namespace bot
