#include "game/specials/SpecialOrderController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "game/dining/TableController.h"
#include "game/specials/BigStomachKing.h"
#include "game/specials/SpecialCostumer.h"
#include "game/specials/SpecialCoustomerData.h"
#include "game/state/GameManager.h"
#include "game/state/Prefs.h"
#include "game/ui/SpecialOrderTimes.h"
#include "game/ui/UIManager.h"

namespace game {

void SpecialOrderController::Describe(engine::Describer& d) {
    d("specialCostumers", specialCostumers)
        .State("specialCostumer", specialCostumer)("endPos", endPos)
        .State("bigKingEndTable", bigKingEndTable)("birthPos", birthPos)("headTip", headTip)
        .State("creatTime", creatTime)
        .State("creatLevel", creatLevel)
        .State("isCreat", isCreat)
        .State("canCreat", canCreat)
        .State("isCreatBigStomachKing", isCreatBigStomachKing)
        .State("num", num);
}

int SpecialOrderController::OrderKind() { return std::clamp(Prefs::SpecialOrderTypeForPick(), 1, 2); }

int SpecialOrderController::DeliveredCount() { return std::clamp(Prefs::BurgerNum(), 0, kOrderSize); }

int SpecialOrderController::CurrentLevel() {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->currentLevel : 0;
}

void SpecialOrderController::Awake() {
    Instance = this;
    Presence<ISpecialOrders>::Set(this);
    Presence<ISpecialOrderScene>::Set(this);
    SpecialCoustomerData::Ensure();
}

void SpecialOrderController::OnDestroy() {
    // A scheduler that has taken over in the meantime keeps its reference.
    if (Instance.get() == this) Instance.Reset();
    Presence<ISpecialOrders>::Clear(this);
    Presence<ISpecialOrderScene>::Clear(this);
    SpecialOrderTimes::Flush();
}

void SpecialOrderController::Start() {
    engine::ObjectPool::Instance().Prepare(OrderGuest::kItemKey);
    isCreat = Prefs::IsCreat() == 1;
    creatTime = GetCreatTime();
    // With no open order, a leftover count must not reach the next customer.
    if (!isCreat) Prefs::SetBurgerNum(0);
    // Only an order that was open when the scene came up is restored; one made in the
    // first frames here already has its customer.
    restoreDue_ = isCreat;
    Invoke("CreatFirstOrder", kRestoreDelay, [this] { CreatFirstOrder(); });
}

void SpecialOrderController::Update() {
    if (Prefs::IsCreat() == 1) return;
    // An order dropped by the watchdog before its customer ever came is forgotten here too,
    // so that the next one can be made.
    isCreatBigStomachKing = false;
    if (isCreat && !specialCostumer) isCreat = false;
    creatTime = GetCreatTime();
    if (creatTime > 0.f) {
        creatTime -= engine::Time::deltaTime();
        SpecialOrderTimes::TickCreatTime(creatTime);
    } else if (!isCreat) {
        canCreat = true;
        CreatSpecialCostumer();
    }
    // Due while the last order's customer is still about (served past the watchdog, or on
    // its way out): the next order waits for it to go. Raising `canCreat` now would only
    // stop that customer's arrival checks, and it would never go.
}

void SpecialOrderController::OrderDropped() {
    isCreatBigStomachKing = false;
    if (Prefs::CanSell() == 1) return;
    engine::GameObject* customer = specialCostumer.get();
    if (!customer || customer->IsDestroying()) {
        isCreat = false;
        return;
    }
    if (OrderGuest* guest = customer->GetComponent<OrderGuest>()) guest->OrderDropped();
}

float SpecialOrderController::GetCreatTime() const { return SpecialOrderTimes::CreatTime(); }

void SpecialOrderController::SetCreatTime(float seconds) { SpecialOrderTimes::SetCreatTime(seconds); }

// Kind 1 is index 0 and kind 2 index 1. Kind 0 would wrap to a huge index and, like a list that is
// too short, gives null.
engine::GameObject* SpecialOrderController::Template(int kind) const {
    size_t i = static_cast<size_t>(kind - 1);
    return i < specialCostumers.size() ? specialCostumers[i].get() : nullptr;
}

// ---------------------------------------------------------------- the place

void SpecialOrderController::SetEndPos(engine::Transform* chair) {
    bigKingEndTable.Reset(chair);
    if (SpecialCoustomerData* data = SpecialCoustomerData::Instance.get()) data->SetBigKingPos(chair);
}

engine::Transform* SpecialOrderController::SetEndPos() const {
    return OrderKind() == 2 ? bigKingEndTable.get() : endPos.get();
}

// Goes by parentage, not distance: customers are made children of their place, so exactly one
// child means someone is there. The place must hold no other children.
bool SpecialOrderController::CustomerAtPlace() const {
    engine::Transform* place = SetEndPos();
    return place && place->childCount() == 1;
}

ISpecialGuest* SpecialOrderController::SpecialCostumerGuest() {
    // The templates lie hidden below too; the customer of the order is an active one.
    return gameObject()->GetComponentInChildren<SpecialCostumer>();
}

ISpecialGuest* SpecialOrderController::BigEaterGuest() { return BigStomachKing::Instance.get(); }

// ---------------------------------------------------------------- making customers

engine::GameObject* SpecialOrderController::SpecialCustomer(engine::Transform* creatPos) {
    engine::GameObject* original = Template(OrderKind());
    if (!original) {
        engine::Log::Warning("SpecialOrderController: no customer template for kind " + std::to_string(OrderKind()));
        return nullptr;
    }
    engine::Vector3 p = creatPos ? creatPos->position() : transform()->position();
    engine::Quaternion r = creatPos ? creatPos->rotation() : transform()->rotation();
    // From the pool under the name a copy of the template has, which is the key it goes back
    // under when it is cleared.
    engine::GameObject* copy = engine::ObjectPool::Instance().GetObj(engine::World::CopyName(*original), original);
    if (copy) copy->transform()->SetPositionAndRotation(p, r);
    specialCostumer.Reset(copy);
    return copy;
}

namespace {
// The copy starts without its agent, which is switched on once it is placed.
void AgentOff(engine::GameObject* original) {
    if (!original) return;
    if (auto* agent = original->GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
}
}  // namespace

void SpecialOrderController::CreatSpecialCostumer() {
    if (!canCreat || isCreat) return;
    // The flags and the stored key change before the customer is made, so the next Update stops at
    // its first line and cannot open a second order.
    isCreat = true;
    canCreat = false;
    Prefs::SetIsCreat(1);
    SpecialOrderTimes::SetDeliveryTime(kDeliveryTime);
    creatLevel = CurrentLevel();
    Prefs::SetCreatLevel(creatLevel);

    const int kind = OrderKind();
    // Has to come before the copy: the agent is switched off on the template, so a copy made
    // below, or later by the counter for kind 2, starts without it.
    AgentOff(Template(kind));
    if (kind == 1) {
        engine::GameObject* go = SpecialCustomer(birthPos.get());
        if (!go) return;
        go->transform()->SetParent(endPos.get());
        if (auto* guest = go->GetComponent<SpecialCostumer>()) guest->MoveToEndPos();
    } else {
        // No copy is made here. The counter picks up the flag, and the balloon is switched on in
        // the template so that its copy shows it too.
        isCreatBigStomachKing = true;
        if (engine::GameObject* original = Template(kind))
            if (auto* eater = original->GetComponent<BigStomachKing>())
                if (eater->liveBalloon) eater->liveBalloon->SetActive(true);
    }
}

// ---------------------------------------------------------------- restoring

void SpecialOrderController::CreatFirstOrder() {
    // Restores only an order that was open at scene start, is still open and was made in this
    // restaurant. The retry below passes through the same test, so it ends with the order.
    if (!restoreDue_ || Prefs::IsCreat() != 1 || Prefs::CreatLevel() != CurrentLevel()) return;
    const int kind = OrderKind();
    // False comes only from a kind-2 order without a chair. restoreDue_ stays set in that case, or
    // the retry a second later would stop at the test above.
    if (!RestoreCustomer(kind)) {
        // No free table for the big eater yet: try again shortly, as long as the order lasts.
        Invoke("CreatFirstOrder", kRetryChair, [this] { CreatFirstOrder(); });
        return;
    }
    restoreDue_ = false;
    SetHeadTip();
    if (UIManager* hud = UIManager::instance.get()) hud->ShowLeftBTNUI();
}

bool SpecialOrderController::RestoreCustomer(int kind) {
    engine::Transform* place = nullptr;
    if (kind == 2) {
        SpecialCoustomerData* data = SpecialCoustomerData::Instance.get();
        place = data ? data->GetBigKingPos() : nullptr;
        if (!place) return false;
        bigKingEndTable.Reset(place);
    } else {
        place = endPos.get();
    }

    canCreat = false;
    Prefs::SetIsCreat(1);
    // The restored customer is already at its place, so deliveries are open at once; SetHeadTip
    // shows the panel only for this value.
    Prefs::SetCanSell(1);
    AgentOff(Template(kind));

    engine::GameObject* go = SpecialCustomer(place);
    if (!go) return true;  // nothing to restore it from; the order runs on without a customer
    go->transform()->SetParent(place);
    OrderGuest* guest = go->GetComponent<OrderGuest>();
    if (auto* eater = go->GetComponent<BigStomachKing>()) eater->SitAt(place);
    if (guest) {
        // The stored count survives the scene load, the items do not: with 12 delivered, the new
        // copy starts at 12 and is handed 12 fresh items.
        guest->burgerNum = DeliveredCount();
        RebuildItems(*guest);
    }
    return true;
}

void SpecialOrderController::RebuildItems(OrderGuest& guest) {
    const int n = DeliveredCount();
    engine::Transform* base = guest.itemPos.get();
    for (int i = 0; i < n; ++i) {
        engine::GameObject* item = engine::ObjectPool::Instance().GetObj(OrderGuest::kItemKey);
        if (!item) break;  // the pool has said why
        item->transform()->SetParent(base ? base : guest.transform());
        engine::Vector3 at = base ? base->position() : guest.transform()->position();
        // Stacks upwards from the base: item 0 lies on it, item 3 three steps higher.
        at.y += OrderGuest::kItemStep * static_cast<float>(i);
        item->transform()->SetPosition(at);
        item->transform()->SetRotation(transform()->rotation());
        guest.TakeRestoredItem(item);
    }
    if (guest.animator) guest.animator->SetFloat("Carry", static_cast<float>(n));
}

// ---------------------------------------------------------------- panel and kind

void SpecialOrderController::SetHeadTip() {
    if (CurrentLevel() != Prefs::CreatLevel()) return;
    engine::GameObject* customer = specialCostumer.get();
    OrderGuest* guest = customer ? customer->GetComponent<OrderGuest>() : nullptr;
    headTip.Reset(guest ? guest->itemPanel.get() : nullptr);
    if (headTip) headTip->SetActive(Prefs::CanSell() == 1);
}

std::string SpecialOrderController::Num() {
    num = engine::Random::Range(1, 3);
    Prefs::SetSpecialOrderType(num);
    return std::to_string(num);
}

}  // namespace game
