// The bot's drive-thru errands: packages from the packing table to the window, serving
// the waiting car while no window worker is hired, and food for the packer once the
// counter has what its queue needs.
#include <algorithm>

#include "bot/autoplay/Bot.h"
#include "game/dining/CounterController.h"
#include "game/drivethru/DriveCarCounterController.h"
#include "game/drivethru/PackagePick.h"
#include "game/kitchen/FoodMachine.h"
#include "game/player/CarryItemCtrl.h"

namespace bot {

namespace {

// At the window with nothing to hand over, stay this long for the next car.
constexpr double kServeLinger = 2.5;
// A pile or zone that gives or takes nothing for this long is left.
constexpr double kIdleSettle = 1.0;
// Food the packer should have waiting.
constexpr int kIntakeWanted = 8;

int Held(const Sight& v, game::ItemType type) {
    return v.carry && v.carry->itemType == type ? v.carry->carryCount : 0;
}

// The counter has what its queue needs: food may go to the packer instead.
bool CounterStocked(const Sight& v) {
    const game::CounterController* c = v.counter;
    if (!c) return true;
    const int want = std::min(c->burgerMaxCount - 2, 3 + 2 * c->customerCount);
    return c->burgerCount >= want;
}

// Without a window worker the line moves on only while the player stands at the window.
bool NeedsServer(const DriveThruSight& d) {
    return d.playerServes && ((d.carAtWindow && d.shelf > 0) || d.orderWaiting);
}

}  // namespace

bool Bot::PickDriveThru(const Sight& v, bool urgent, Choice& out) const {
    const DriveThruSight& d = v.drive;
    if (urgent) {
        if (Held(v, game::ItemType::Package) > 0 && d.window && v.windowSpot.valid) {
            if (d.shelfRoom > 0 || (d.playerServes && (d.carAtWindow || d.orderWaiting))) {
                out = {Goal::DropPackages, d.window, v.windowSpot, 0};
                return true;
            }
            // Nowhere to put them and tables waiting for clean hands: into the bin.
            if (!v.dirtyTables.empty() && v.bin.valid) {
                out = {Goal::ThrowTrash, nullptr, v.bin, 0};
                return true;
            }
        }
        if (Held(v, game::ItemType::Burger) > 0 && d.packerWorks && d.window && v.intakeSpot.valid &&
            d.intake < kIntakeWanted && d.intakeRoom > 0 && CounterStocked(v)) {
            out = {Goal::FeedPacker, game::PackagePick::instanceStorage.get(), v.intakeSpot, 0};
            return true;
        }
        return false;
    }
    if (!d.window) return false;
    const bool handsFree = !v.carry || v.carry->carryCount == 0;
    if (NeedsServer(d) && v.windowSpot.valid) {
        out = {Goal::ServeCars, d.window, v.windowSpot, 0};
        return true;
    }
    if (handsFree && d.packages > 0 && d.carsWaiting > 0 && d.shelfRoom > 0 && v.packageSpot.valid) {
        out = {Goal::TakePackages, game::PackagePick::instancePickUp.get(), v.packageSpot, 0};
        return true;
    }
    if (handsFree && d.packerWorks && d.intake < kIntakeWanted && CounterStocked(v) && v.intakeSpot.valid) {
        const MachineSight* oven = nullptr;
        for (const MachineSight& m : v.machines)
            if (m.items > 0 && (!oven || m.items > oven->items)) oven = &m;
        if (oven) {
            out = {Goal::TakeFood, oven->machine, oven->spot, 0};
            return true;
        }
    }
    return false;
}

bool Bot::DoneDriveThru(const Sight& seen, double settled) {
    Sight v = seen;
    v.ReadDriveThru();
    const DriveThruSight& d = v.drive;
    const bool arrived = arrivedAt_ >= 0;
    switch (goal_) {
        case Goal::TakePackages: {
            if (!v.carry || (v.carry->carryCount > 0 && v.carry->itemType != game::ItemType::Package)) return true;
            if (v.carry->carryCount > 0 && v.carry->isMax()) return true;
            if (d.packages == 0) return v.carry->carryCount > 0 || (arrived && settled > kIdleSettle);
            return false;
        }
        case Goal::DropPackages: {
            if (!d.window || Held(v, game::ItemType::Package) == 0) return true;
            if (arrived && d.shelfRoom == 0 && !NeedsServer(d)) return settled > kIdleSettle;
            return false;
        }
        case Goal::ServeCars: {
            if (!d.window || !d.playerServes) return true;
            if (!arrived) return false;
            if (NeedsServer(d)) {
                arrivedAt_ = Now();  // handing packages over, or letting the line move up
                return false;
            }
            return settled > kServeLinger;
        }
        case Goal::FeedPacker: {
            if (Held(v, game::ItemType::Burger) == 0) return true;
            return arrived && d.intakeRoom == 0 && settled > kIdleSettle;
        }
        default:
            return true;
    }
}

}  // namespace bot
