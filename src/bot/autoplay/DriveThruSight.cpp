/*
 * Copies the drive-thru's live state from the window and packing-table singletons into the drive
 * part of a Sight, with a spot to walk to for each. Sight::Read calls it for every full look, and
 * Bot::DoneDriveThru calls it again on a copy. A half that is not built is not written, so after a
 * fresh look its pointer or flag stays unset and its spot invalid.
 */
#include "bot/autoplay/DriveThruSight.h"

#include <algorithm>

#include "bot/autoplay/Sight.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/drivethru/DriveCarCounterController.h"
#include "game/drivethru/PackagePick.h"
#include "game/drivethru/PackageTableController.h"

namespace bot {

namespace {

// An object without an enabled trigger gives an invalid spot, which the bot's errands check before
// choosing it.
Spot PointSpot(const engine::Component* c, const engine::Transform* stand) {
    return SpotOf(ZoneOf(c->gameObject()), stand ? stand->position() : c->transform()->position());
}

}  // namespace

void Sight::ReadDriveThru() {
    using game::PackageTableController;
    game::DriveCarCounterController* w = game::DriveCarCounterController::Instance.get();
    if (w && w->gameObject()->activeInHierarchy() && w->isLock) {
        drive.window = w;
        drive.shelf = w->currentPackageCount;
        // Clamped so that a shelf holding 5 with a maximum of 4 reports no room rather than -1.
        drive.shelfRoom = std::max(0, w->maxPackageCount - w->currentPackageCount);
        drive.carsWaiting = w->CarsInLine();
        drive.carAtWindow = w->isNeed && w->needPackageCount > 0;
        drive.orderWaiting = !w->isNeed && w->needPackageCount == 0 && w->CarsInLine() > 0;
        drive.playerServes = w->isNoWorker;
        windowSpot = PointSpot(w, w->aiTarget.get());
    }
    game::PackagePick* pickUp = game::PackagePick::instancePickUp.get();
    game::PackagePick* intake = game::PackagePick::instanceStorage.get();
    if (PackageTableController::Instance && pickUp && intake && pickUp->gameObject()->activeInHierarchy()) {
        drive.packerWorks = true;
        drive.packages = PackageTableController::currentPackageCount;
        drive.intake = PackageTableController::currentBurgerCount;
        drive.intakeRoom = std::max(0, PackageTableController::maxBurgerCount - drive.intake);
        packageSpot = PointSpot(pickUp, pickUp->aiTarget.get());
        intakeSpot = PointSpot(intake, intake->aiTarget.get());
    }
}

}  // namespace bot
