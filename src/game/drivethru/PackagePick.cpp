/*
 * Runs one point of the packing table, as intake or as pick-up depending on the object's name.
 * While a carrier stays in the trigger, items move one at a time between its hands and the piles
 * that PackageTableController keeps class-wide, so the table's Update sees the change without a
 * call. Each pile is a stack with a separate count, and the two must change together. The coolDown
 * gate spaces out the intakes and the player's pick-ups.
 */
#include "game/drivethru/PackagePick.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/common/Tags.h"
#include "game/dining/DiningLinks.h"
#include "game/dining/DiningTools.h"
#include "game/drivethru/Gate.h"
#include "game/drivethru/PackageTableController.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/PlayerLinks.h"
#include "game/state/StateLinks.h"
#include "game/stations/StationsLinks.h"
#include "game/workforce/WorkforceLinks.h"

namespace game {

void PackagePick::Describe(engine::Describer& d) { d("aiTarget", aiTarget).State("coolDown", coolDown); }

void PackagePick::Awake() {
    if (IsStorage()) {
        instanceStorage = this;
        Presence<IPackageIntake>::Set(this);
    } else {
        instancePickUp = this;
        InvokeRepeating("SetWork", kOfferPeriod, kOfferPeriod, [this] { SetWork(); });
    }
}

void PackagePick::Start() {
    PackageTableController* table = gameObject()->GetComponentInParent<PackageTableController>();
    // A point that stands outside the table's hierarchy falls back to the table that set Instance
    // in its Awake, so this lookup belongs in Start and not earlier.
    if (!table) table = PackageTableController::Instance.get();
    packageTableController.Reset(table);
    if (table) {
        burgerPos = table->burgerPos;
        packagePos = table->packagePos;
    }
    // The piles are static members, so these pointers hold even when no table was found.
    humBurgerStack = &PackageTableController::humBurgerStack;
    packageBurgerStack = &PackageTableController::packageBurgerStack;
}

void PackagePick::OnDestroy() {
    // Cleared only while it still points here, so another point that has taken the slot since
    // stays registered.
    if (instanceStorage.get() == this) instanceStorage.Reset();
    if (instancePickUp.get() == this) instancePickUp.Reset();
    Presence<IPackageIntake>::Clear(this);
}

void PackagePick::SetWork() {
    if (PackageTableController::currentPackageCount <= 0) return;
    if (IStaffRegistry* staff = Presence<IStaffRegistry>::Get()) staff->AddAITarget(aiTarget.get());
}

void PackagePick::OnTriggerStay(engine::Collider& other) {
    // CountDownGate ends on exactly 0, so the exact comparison works; a value above 0 means the
    // gate is still running.
    if (coolDown != 0.f) return;
    engine::GameObject* go = other.gameObject();
    if (IsStorage()) {
        CarryItemCtrl* carry = CarrierOf(go);
        if (!carry) return;
        if (go->CompareTag(Tags::Player)) {
            Intake(*carry);
        } else if (go->CompareTag(Tags::Worker)) {
            IStaffMember* staff = carry->Staff();
            if (staff && staff->CanCarry()) Intake(*carry);
        }
        return;
    }
    if (PackageTableController::currentPackageCount > 0) PickUp(go);
}

// ---------------------------------------------------------------- intake

void PackagePick::Intake(CarryItemCtrl& carry) {
    // All checks come before Pop, so food leaves the hands only when the pile has room: with 50
    // items waiting BurgerFull holds and the carrier keeps the rest.
    if (carry.itemType != ItemType::Burger || carry.carry.Empty() || PackageTableController::BurgerFull()) return;
    engine::GameObject* food = carry.Pop();
    if (!food) return;
    StartCoroutine(CountDownGate(&coolDown, kCoolDown));
    item.Reset(food);
    StartCoroutine(IntakeRoutine(engine::Ref<engine::GameObject>(food)));
}

engine::Routine PackagePick::IntakeRoutine(engine::Ref<engine::GameObject> food) {
    if (!food) co_return;
    PackageTableController::humBurgerStack.Push(food.get());
    food->transform()->SetParent(burgerPos ? burgerPos.get() : transform());
    // The height uses the count before this item: the first lands at 0, the fifth, with n = 4, at
    // 0.3 x 4 = 1.2 above the base.
    int n = PackageTableController::currentBurgerCount;
    PackageTableController::currentBurgerCount += 1;
    // Ends a tween left over from the carrier's hands, which would otherwise work against the
    // jump.
    engine::DOKill(food->transform());
    engine::DOLocalJump(food->transform(), {0.f, kIntakeStep * static_cast<float>(n), 0.f},
                        PackageTableController::kIntakeJump, 1, PackageTableController::kIntakeFlight);
    co_await engine::Wait(PackageTableController::kIntakeFlight);
    // The item may have been destroyed during the 0.4 s flight, so the ref is tested again.
    if (food) food->transform()->SetRotation(transform()->rotation());
}

// ---------------------------------------------------------------- pick-up

void PackagePick::PickUp(engine::GameObject* go) {
    CarryItemCtrl* carry = CarrierOf(go);
    if (!carry) return;
    PackageTableController* table = PackageTableController::Instance.get();
    // Called only after Carry has succeeded. The count drops first because HideMaxPackage compares
    // it with the cap.
    auto took = [&] {
        PackageTableController::currentPackageCount -= 1;
        if (table) table->HideMaxPackage();
    };
    if (go->CompareTag(Tags::Player)) {
        IGuideHold* guide = Presence<IGuideHold>::Get();
        // A guide that answers true here keeps the player from taking packages; staff members are
        // not subject to it.
        if (guide && guide->StopCarryItem()) return;
        if (!carry->Carry(ItemType::Package, PackageTableController::packageBurgerStack)) return;
        took();
        // The emptied pile withdraws its staff target at once; SetWork offers it again when
        // packages wait.
        if (PackageTableController::currentPackageCount == 0)
            if (IStaffTargets* staff = Presence<IStaffTargets>::Get()) staff->RemoveTarget(aiTarget.get());
        StartCoroutine(CountDownGate(&coolDown, kCoolDown));
    } else if (go->CompareTag(Tags::Worker)) {
        IStaffMember* staff = carry->Staff();
        if (!staff || !staff->CanCarry()) return;
        if (!carry->Carry(ItemType::Package, PackageTableController::packageBurgerStack)) return;
        took();
        // A worker leaves with full hands or with the last package: if it could hold four but only
        // two waited, the second take brings the count to 0 and sends it on.
        if (carry->isMax() || PackageTableController::currentPackageCount == 0) {
            IWorkPoint* window = Presence<IDriveThruWindow>::Get();
            // Without a window the packages stay in hand until one is built.
            if (window && window->AiTarget()) staff->SetNav(window->AiTarget());
            if (IStaffTargets* targets = Presence<IStaffTargets>::Get()) targets->RemoveTargetDontStop(aiTarget.get());
        }
    }
}

}  // namespace game
