#pragma once
// What the bot sees of the drive-thru: the window with its shelf and the waiting car, and
// the packing table's two points with their piles.
#include "engine/core/Math.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {
class DriveCarCounterController;
class PackagePick;
}  // namespace game

namespace bot {

struct Spot;

struct DriveThruSight {
    game::DriveCarCounterController* window = nullptr;  // built and open for cars
    int shelf = 0;         // packages on the shelf
    int shelfRoom = 0;     // packages the shelf still takes
    int carsWaiting = 0;   // cars in the line
    bool carAtWindow = false;  // the head car waits for packages
    bool orderWaiting = false; // a car has driven off and the line waits for somebody to serve
    bool playerServes = false; // no window worker: the player must stand there
    int packages = 0;      // finished packages at the pick-up point
    int intake = 0;        // food at the intake point
    int intakeRoom = 0;
    bool packerWorks = false;  // the packing table is built
};

// The trigger collider of `go` (the first enabled one), or nullptr.
const engine::Collider* ZoneOf(const engine::GameObject* go);

}  // namespace bot
