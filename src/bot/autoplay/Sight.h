#pragma once
// What the bot sees of the restaurant, the way a player reads the screen: the pads on the
// floor with their prices, the money piles, the ovens and what lies on them, the counter
// with its queue, the dirty tables and the bin. Read afresh whenever the bot decides.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"
#include "bot/autoplay/DriveThruSight.h"

namespace engine {
class World;
class Collider;
class Component;
}  // namespace engine

namespace game {
class Area;
class StageNode;
class MoneyArea;
class FoodMachine;
class CounterController;
class TableController;
class CarryItemCtrl;
class PlayerController;
struct UpgradeItem;
class UpgradePanel;
}  // namespace game

namespace bot {

// A volume the player walks into (a pad, a pile, an oven's pick-up zone, ...).
struct Spot {
    engine::Vector3 position{0.f};  // where to head for
    engine::Bounds zone;            // the trigger volume, in world space (axis-aligned)
    bool valid = false;
    // The player's feet at `p` are inside the zone, `margin` in from its edges.
    bool Holds(const engine::Vector3& p, float margin = 0.15f) const;
};

struct PadSight {
    game::Area* pad = nullptr;
    game::StageNode* node = nullptr;
    int remaining = 0;  // money still to pay for the next level
    bool upgrade = false;
    bool ads = false;   // a rewarded video buys the level
    Spot spot;
};

struct PileSight {
    game::MoneyArea* pile = nullptr;
    int money = 0;
    Spot spot;
};

struct MachineSight {
    game::FoodMachine* machine = nullptr;
    int items = 0;
    Spot spot;  // the pick-up zone; `position` is the staff's standing point
};

struct TableSight {
    game::TableController* table = nullptr;
    int trash = 0;
    Spot spot;  // the cleaning zone
};

// The stations of the loaded scene, found once per scene (hidden ones included, since they
// show up as the restaurant grows); searching the whole scene at every decision would cost
// more than the game itself.
class SceneIndex {
public:
    // Finds everything again when another scene has come up, or after `maxAge` seconds.
    void Update(engine::World& world, double now);

    std::vector<engine::Ref<game::Area>> pads;
    std::vector<engine::Ref<game::MoneyArea>> piles;
    std::vector<engine::Ref<game::FoodMachine>> machines;
    std::vector<engine::Ref<game::TableController>> tables;

private:
    int sceneId_ = -1;
    double builtAt_ = -1e9;
};

// One row of an upgrade panel that sells its next level for coins now.
struct UpgradeSight {
    enum class Row { PlayerSpeed, PlayerCapacity, PlayerProfits, StaffSpeed, StaffCapacity, StaffEmploy };
    Row row = Row::PlayerSpeed;
    int level = 0;  // the level now
    int price = 0;
    game::UpgradePanel* panel = nullptr;
    game::UpgradeItem* item = nullptr;
    engine::Component* pad = nullptr;  // the floor pad that opens the panel
    Spot spot;
    // The level of `row` in the game state now.
    static int LevelOf(Row row);
};

struct Sight {
    game::PlayerController* player = nullptr;
    game::CarryItemCtrl* carry = nullptr;
    engine::Vector3 me{0.f};
    int money = 0;
    std::vector<PadSight> pads;         // shown pads that take money now
    std::vector<PileSight> piles;       // piles with money on them
    std::vector<MachineSight> machines;
    std::vector<TableSight> dirtyTables;
    std::vector<UpgradeSight> upgrades;  // rows whose office is built
    game::CounterController* counter = nullptr;
    Spot counterDrop;   // where food is handed over
    Spot sellingSpot;   // where the player sells (while no cashier is hired)
    Spot bin;           // the trash box
    DriveThruSight drive;
    Spot windowSpot;    // where packages are put on the shelf (and the player serves cars)
    Spot packageSpot;   // where finished packages are taken
    Spot intakeSpot;    // where food is dropped for the packer

    // Everything above (the stations from `index`).
    static Sight Read(const SceneIndex& index);
    // The drive-thru part of Read.
    void ReadDriveThru();
    // Only the player, what it carries and its money (cheap; read every frame).
    static Sight ReadPlayer();
};

// The trigger zone of the first enabled trigger collider on `go` or below it.
Spot SpotOf(const engine::Collider* collider, const engine::Vector3& headFor);

}  // namespace bot
