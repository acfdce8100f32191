#include "game/workforce/StaffController.h"

#include "engine/events/EventBus.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavSystem.h"
#include "engine/random/Random.h"
#include "game/dining/TrashBoxController.h"
#include "game/kitchen/KitchenLinks.h"
#include "game/state/GameManager.h"
#include "game/state/PlayerAndStaffLevelManager.h"
#include "game/workforce/StaffManager.h"
#include "game/workforce/WorkforceLinks.h"

namespace game {

void StaffController::Describe(engine::Describer& d) {
    d("meshAgent", meshAgent)("animator", animator)("sleepEffect", sleepEffect)("carryItemCtrl", carryItemCtrl)(
        "speed", speed);
    d.State("isBusy", isBusy)
        .State("canCarry", canCarry)
        .State("isRun", isRun)
        .State("target", target)
        .State("foodDelivered", foodDelivered)
        .State("trashDelivered", trashDelivered)
        .State("packagesDelivered", packagesDelivered);
}

void StaffController::Awake() {
    // Bound to this staff member: a destroyed one is dropped from the bus, never called.
    auto& bus = engine::EventBus::Instance();
    bus.AddListener(StaffManager::SetWorkEvent, this, [this] { SetWork(); });
    bus.AddListener(PlayerAndStaffLevelManager::UpdateStaffLevel, this, [this] { UpdateLevel(); });
}

void StaffController::OnDestroy() { engine::EventBus::Instance().RemoveListeners(this); }

void StaffController::Create() {
    carryItemCtrl.Reset(gameObject()->GetComponent<CarryItemCtrl>());
    if (meshAgent && !meshAgent->enabled()) meshAgent->SetEnabled(true);
    UpdateLevel();
    isBusy = false;
    ShowSleep(true);
}

CarryItemCtrl* StaffController::Carrier() {
    if (!carryItemCtrl) carryItemCtrl.Reset(gameObject()->GetComponent<CarryItemCtrl>());
    return carryItemCtrl.get();
}

int StaffController::Load() const {
    CarryItemCtrl* c = carryItemCtrl.get();
    return c ? c->carry.Count() : 0;
}

ItemType StaffController::LoadKind() const {
    CarryItemCtrl* c = carryItemCtrl.get();
    return c && !c->carry.Empty() ? c->itemType : ItemType::Nothing;
}

void StaffController::UpdateLevel() {
    UpdatePlayerSpeed();
    if (CarryItemCtrl* c = Carrier()) c->UpdateMax();
}

void StaffController::UpdatePlayerSpeed() {
    GameManager* gm = GameManager::instance.get();
    int level = gm ? gm->staffMoveSpeedLevel : 0;
    if (meshAgent) meshAgent->speed = speed * (1.f + 0.1f * static_cast<float>(level));
}

void StaffController::SetNav(engine::Transform* point) {
    if (!point) {
        engine::Log::Warning("StaffController: " + gameObject()->name + " was sent to no point");
        return;
    }
    canCarry = false;
    target.Reset(point);
    if (ItemType kind = LoadKind(); kind != ItemType::Nothing) lastLoad_ = kind;
    if (meshAgent) meshAgent->SetDestination(Reachable(point->position()));
    if (animator) animator->SetBool("Run", true);
    // The check is armed half a second after the newest destination, once its route is known.
    isRun = false;
    CancelInvoke("StartRun");
    Invoke("StartRun", kArmDelay, [this] { StartRun(); });
}

engine::Vector3 StaffController::Reachable(const engine::Vector3& p) const {
    // A dining table is its own work point, and it stands carved out of the floor: walk to
    // the nearest place beside it instead of giving up with no path where one stands.
    engine::NavSystem* nav = world().Find<engine::NavSystem>();
    engine::Vector3 onFloor;
    if (nav && nav->HasNavMesh() && nav->SamplePosition(p, kReachSearch, onFloor)) return onFloor;
    return p;
}

void StaffController::Update() {
    if (ItemType kind = LoadKind(); kind != ItemType::Nothing) lastLoad_ = kind;
    if (!isRun) return;
    engine::NavMeshAgent* agent = meshAgent.get();
    bool arrived = !agent || !agent->hasPath() || agent->remainingDistance() <= agent->stoppingDistance + kArriveSlack;
    if (!arrived) return;
    isRun = false;
    if (animator) animator->SetBool("Run", false);
    canCarry = true;
}

void StaffController::SetWork() {
    StaffManager* manager = StaffManager::instance.get();
    if (!manager || isBusy || manager->finishSetWork || !isActiveAndEnabled()) return;
    // Someone still holding a load (its point was withdrawn and it has nowhere to take it)
    // would carry it to the new work, where nobody takes it; the next idle one answers.
    if (Load() > 0 || manager->NoWork()) return;
    isBusy = true;
    ShowSleep(false);
    manager->finishSetWork = true;
    SetNav(manager->GetTarget(this));
}

void StaffController::SetSleep() {
    CountTrip();
    // Items taken at a point whose work was withdrawn meanwhile: finish the delivery first,
    // instead of resting, or walking to new work, with a load nobody there takes.
    if (ItemType kind = LoadKind(); kind != ItemType::Nothing) {
        if (engine::Transform* drop = DeliveryPoint(kind)) {
            isBusy = true;
            ShowSleep(false);
            SetNav(drop);
            return;
        }
        Rest();
        return;
    }
    StaffManager* manager = StaffManager::instance.get();
    int draw = engine::Random::Range(0, kRestOneIn);
    if (draw != 0 && manager && !manager->NoWork()) {
        isBusy = true;
        ShowSleep(false);
        SetNav(manager->GetTarget(this));
        return;
    }
    Rest();
}

void StaffController::Rest() {
    isBusy = false;
    ShowSleep(true);
    // It stands where it is: not ready for the station it just left, nor walking on to a
    // point whose work is over.
    StopWalking();
}

void StaffController::StopWalking() {
    CancelInvoke("StartRun");
    isRun = false;
    canCarry = false;
    target.Reset();
    if (animator) animator->SetBool("Run", false);
    if (meshAgent) meshAgent->ResetPath();
}

void StaffController::CountTrip() {
    if (LoadKind() != ItemType::Nothing) return;  // not a finished trip
    switch (lastLoad_) {
        case ItemType::Burger: ++foodDelivered; break;
        case ItemType::Trash: ++trashDelivered; break;
        case ItemType::Package: ++packagesDelivered; break;
        default: break;
    }
    lastLoad_ = ItemType::Nothing;
}

engine::Transform* StaffController::DeliveryPoint(ItemType kind) {
    switch (kind) {
        case ItemType::Trash: {
            TrashBoxController* box = TrashBoxController::instance.get();
            return box ? box->aiTarget.get() : nullptr;
        }
        case ItemType::Burger: {
            IWorkPoint* counter = Presence<ICounterPoint>::Get();
            return counter ? counter->AiTarget() : nullptr;
        }
        case ItemType::Package: {
            IWorkPoint* window = Presence<IDriveThruWindow>::Get();
            return window ? window->AiTarget() : nullptr;
        }
        default: return nullptr;
    }
}

void StaffController::ShowSleep(bool show) {
    if (sleepEffect) sleepEffect->SetActive(show);
}

}  // namespace game
