/*
 * Drives the cleaning robot as a loop between tables and charger. SetWork asks StaffManager for a
 * table and sends the robot there through SetNav; Update notices the arrival and sets canCarry,
 * after which Clean and FinishWork are called from outside, and FinishWork starts the next search.
 * With no table, SetSleep sends it to the charger and repeats the search on a timer.
 * StaticData::RobotTime is the shared charge: CountDown drains it, and at zero Lock ends the loop
 * until Unlock refills it.
 */
#include "game/workforce/CleanerController.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "game/dining/DiningTools.h"
#include "game/ui/StaticData.h"
#include "game/ui/UIManager.h"
#include "game/workforce/StaffManager.h"

namespace game {

namespace {

const engine::Color kGreen{0.f, 1.f, 0.f, 1.f};
const engine::Color kOrange{1.f, 0.6f, 0.f, 1.f};
const engine::Color kRed{1.f, 0.f, 0.f, 1.f};

}  // namespace

void CleanerController::Describe(engine::Describer& d) {
    d("meshAgent", meshAgent)("chargePos", chargePos)("trashPos", trashPos)("sleepEffect", sleepEffect)(
        "chargeEffect", chargeEffect)("spriteRenderer", spriteRenderer);
    d.State("isRun", isRun)
        .State("isSleep", isSleep)
        .State("toCharge", toCharge)
        .State("canCarry", canCarry)
        .State("target", target)
        .State("tablesCleaned", tablesCleaned);
}

void CleanerController::Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

void CleanerController::Awake() {
    instance = this;
    Presence<ICleanerRobot>::Set(this);
    Presence<IRobotTargets>::Set(this);
    Presence<IRobotCharge>::Set(this);
    // A renderer set beforehand wins; the lookup beneath the charge bar only fills an empty
    // reference.
    if (!spriteRenderer && chargeEffect) spriteRenderer.Reset(chargeEffect->GetComponentInChildren<engine::MeshVisual>(true));
}

void CleanerController::Start() {
    // Time left from an earlier restaurant of this run: back to work at once.
    if (StaticData::RobotTime > 0) {
        SetWork();
        StartCountDown();
    }
    ShowBar();
}

void CleanerController::OnDestroy() {
    // A newer robot that has already taken over instance keeps its place.
    if (instance.get() == this) instance.Reset();
    Presence<ICleanerRobot>::Clear(this);
    Presence<IRobotTargets>::Clear(this);
    Presence<IRobotCharge>::Clear(this);
}

// The order of the tests matters: isSleep comes before toCharge, so the drive to the charger for
// lack of tables already reads "resting". With no time left, that drive reads "toCharger" and
// turns to "uncharged" once Update clears toCharge on arrival.
const char* CleanerController::State() const {
    if (StaticData::RobotTime <= 0) return toCharge ? "toCharger" : "uncharged";
    if (isSleep) return "resting";
    if (toCharge) return "toCharger";
    return canCarry ? "cleaning" : "working";
}

// ---------------------------------------------------------------- walking

engine::Vector3 CleanerController::Reachable(const engine::Vector3& p) const {
    // A dining table stands carved out of the floor: drive to the nearest place beside it.
    engine::NavSystem* nav = world().Find<engine::NavSystem>();
    engine::Vector3 onFloor;
    if (nav && nav->HasNavMesh() && nav->SamplePosition(p, kReachSearch, onFloor)) return onFloor;
    return p;
}

void CleanerController::SetNav(engine::Transform* point) {
    if (!point) return;
    canCarry = false;
    if (meshAgent) meshAgent->SetDestination(Reachable(point->position()));
    // Update counts a missing path as an arrival, so the check stays off for half a second while
    // the route is found. Cancelling the older timer keeps an earlier SetNav from arming the check
    // too soon for this destination.
    isRun = false;
    CancelInvoke("StartRun");
    Invoke("StartRun", kArmDelay, [this] { StartRun(); });
}

void CleanerController::Update() {
    if (!isRun) return;
    engine::NavMeshAgent* agent = meshAgent.get();
    bool arrived = !agent || !agent->hasPath() || agent->remainingDistance() <= agent->stoppingDistance + kArriveSlack;
    if (!arrived) return;
    isRun = false;
    if (toCharge) {
        toCharge = false;
        StartCoroutine(Round());
    } else {
        canCarry = true;
    }
}

engine::Routine CleanerController::Round() {
    // The turn to the charger's facing, then the rest.
    engine::Quaternion to = chargePos ? chargePos->rotation() : transform()->rotation();
    float elapsed = 0.f;
    while (elapsed < kTurnTime) {
        // The blend starts from the current rotation each frame, so the turn eases: at 0.1 s it
        // covers 0.2 of the angle still left. The exact facing is set after the loop.
        transform()->SetRotation(LerpRotation(transform()->rotation(), to, kTurnRate * elapsed));
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    transform()->SetRotation(to);
    Show(sleepEffect, true);
}

// ---------------------------------------------------------------- work and rest

void CleanerController::SetWork() {
    StaffManager* registry = StaffManager::instance.get();
    engine::Transform* table = registry ? registry->GetTargetRobot() : nullptr;
    if (table) {
        target.Reset(table);
        SetNav(table);
        toCharge = false;
        SetAwake();
        // Ends the half-second search that SetSleep started; SetAwake has cleared isSleep, so a
        // later SetSleep can start it again.
        CancelInvoke("SetWork");
    } else {
        SetSleep();
    }
    // Comes last so that it overrides a table just chosen when FinishWork or ResetTarget gets here
    // with the time used up. The target still names that table, and Unlock offers it again.
    if (StaticData::RobotTime <= 0) Lock();
}

void CleanerController::SetAwake() {
    isSleep = false;
    Show(sleepEffect, false);
}

void CleanerController::SetSleep() {
    // The repeated search ends here each time it finds nothing; without this return every miss
    // would send the robot off again and add another timer.
    if (isSleep) return;
    isSleep = true;
    SetNav(chargePos.get());
    toCharge = true;
    InvokeRepeating("SetWork", kSearchPeriod, kSearchPeriod, [this] { SetWork(); });
}

void CleanerController::Lock() {
    CancelInvoke("SetWork");
    // Must be cleared along with the search timer, or SetSleep would return early after the next
    // charge and the search would never restart.
    isSleep = false;
    SetNav(chargePos.get());
    toCharge = true;
}

// ---------------------------------------------------------------- the charge

void CleanerController::Unlock() {
    // Set before SetWork, which would otherwise see no time left and lock the robot again.
    StaticData::RobotTime = StaticData::kRobotCharge;
    // The table it chose last left its list then; if the time ran out before it was clean,
    // nobody would ever send the robot there again.
    if (StaffManager* registry = StaffManager::instance.get()) registry->OfferRobotAgain(target.get());
    SetWork();
    if (spriteRenderer) spriteRenderer->color = kGreen;
    ShowBar();
    StartCountDown();
}

void CleanerController::StartCountDown() {
    // One countdown at a time: a charge while it runs only sets the time back.
    if (counting_) return;
    counting_ = true;
    InvokeRepeating("CountDown", 1.f, 1.f, [this] { CountDown(); });
}

void CleanerController::CountDown() {
    StaticData::RobotTime -= 1;
    if (UIManager* hud = UIManager::instance) hud->UpdateCountDown();
    ShowBar();
    if (StaticData::RobotTime <= 0) {
        StaticData::RobotTime = 0;
        CancelInvoke("CountDown");
        counting_ = false;
        Lock();
    }
}

void CleanerController::ShowBar() {
    const int t = StaticData::RobotTime;
    if (chargeEffect) {
        // As a share of a full charge, not whole charges: 90 s left is half a bar.
        float share = static_cast<float>(t) / static_cast<float>(StaticData::kRobotCharge);
        chargeEffect->transform()->SetLocalScale({1.f, share, 1.f});
    }
    if (!spriteRenderer) return;
    // Red is tested first because its range lies inside the orange one: 44 gives red, 45 to 89
    // orange, and from 90 up the colour stays as it was, green after a charge.
    if (t <= kRedFrom) spriteRenderer->color = kRed;
    else if (t <= kOrangeFrom) spriteRenderer->color = kOrange;
}

// ---------------------------------------------------------------- cleaning

void CleanerController::Clean(ItemStack& trash) {
    engine::GameObject* piece = trash.Pop();
    if (!piece) return;
    // Parented first, so that the jump to local zero ends at trashPos, or at the robot itself
    // without one. An earlier tween is killed because it would pull the piece elsewhere.
    piece->transform()->SetParent(trashPos ? trashPos.get() : transform());
    engine::DOKill(piece->transform());
    engine::DOLocalJump(piece->transform(), engine::Vec3::zero, kSwallowJump, 1, kSwallowTime);
    StartCoroutine(Swallow(engine::Ref<engine::GameObject>(piece)));
}

engine::Routine CleanerController::Swallow(engine::Ref<engine::GameObject> piece) {
    // Waits as long as the jump lasts, so the piece goes back to the pool only once it has landed;
    // it may be gone by then, hence the check.
    co_await engine::Wait(kSwallowTime);
    if (piece) engine::ObjectPool::Instance().PushObj(piece->name, piece.get());
}

void CleanerController::FinishWork() {
    tablesCleaned += 1;
    SetWork();
}

void CleanerController::ResetTarget(engine::Transform* point) {
    // Only the table chosen last matters here; news of another one leaves the current trip alone.
    if (target && target.get() == point) SetWork();
}

}  // namespace game
