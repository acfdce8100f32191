/*
 * Takes a table through a repeating cycle of seating, eating and clearing. GetChair counts seats
 * as promised and SeatDown counts them as filled; the last arrival triggers StartMeal, which notes
 * the amount of food and starts the EatBurger coroutine. That routine empties burgerStack, sends
 * the diners off, then calls ChairRotate and CreateTrash. From there OnTriggerStay drives the
 * cycle: a player, worker or robot empties trashStack, and taking the last piece leads to
 * ClearTable.
 */
#include "game/dining/TableController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "engine/tween/Tweens.h"
#include "game/common/Tags.h"
#include "game/dining/CostumerController.h"
#include "game/dining/DiningLinks.h"
#include "game/dining/DiningTools.h"
#include "game/dining/TrashBoxController.h"
#include "game/player/PlayerLinks.h"
#include "game/state/StateLinks.h"
#include "game/state/GameManager.h"
#include "game/state/ValueTemplate.h"

namespace game {

void TableController::Describe(engine::Describer& d) {
    d.State("isAvailable", isAvailable)
        .State("customerNum", customerNum)
        .State("customerOnSeat", customerOnSeat)("maxCustomerNum", maxCustomerNum)("burgerPos", burgerPos)(
            "chairs", chairs)("chairsPos", chairsPos)("chairRotateY", chairRotateY)("Pos", Pos)
        .State("burgerNum", burgerNum)("eatSpeed", eatSpeed)("tableCollider", tableCollider)("moneyArea", moneyArea);
}

// Four items take 4 * 2.5 = 10 s at a table of four, against 12 s at 3 s each. Awake passes the
// current eatSpeed as `fallback`, so a table with zero or more than four chairs keeps its value.
float TableController::EatSpeedFor(int chairs, float fallback) {
    if (chairs >= 1 && chairs <= 3) return 3.f;
    if (chairs == 4) return 2.5f;
    return fallback;
}

void TableController::Awake() {
    engine::ObjectPool::Instance().Prepare(kTrashKey);
    isAvailable = true;
    customerNum = customerOnSeat = 0;
    eatSpeed = EatSpeedFor(maxCustomerNum, eatSpeed);
    if (!tableCollider)
        for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>())
            if (c->isTrigger) {
                tableCollider.Reset(c);
                break;
            }
    // The cleaning volume wakes with the first meal's trash.
    if (tableCollider) tableCollider->SetEnabled(false);
}

// customerNum doubles as the index of the next seat point. With maxCustomerNum 4, the fourth call
// returns chairsPos[3], raises the count to 4 and closes the table. Past the end of chairsPos the
// result is null and nothing is counted.
engine::Transform* TableController::GetChair() {
    if (customerNum < 0 || customerNum >= static_cast<int>(chairsPos.size())) return nullptr;
    engine::Transform* chair = chairsPos[static_cast<size_t>(customerNum)].get();
    customerNum += 1;
    if (customerNum >= maxCustomerNum) isAvailable = false;
    return chair;
}

void TableController::PutFooOnTable(engine::GameObject* item) {
    if (!item) return;
    // Read before the push, so the first item lands at height 0 and the third at 2 * 0.3 = 0.6
    // above burgerPos.
    int n = burgerStack.Count();
    item->transform()->SetParent(burgerPos.get());
    engine::DOKill(item->transform());
    engine::DOLocalJump(item->transform(), {0.f, static_cast<float>(n) * kFoodStep, 0.f}, kFoodJump, 1,
                        kFoodJumpTime);
    burgerStack.Push(item);
}

void TableController::SeatDown() {
    customerOnSeat += 1;
    // Equality starts the meal on the last arrival, and not again should the count go past the
    // maximum.
    if (customerOnSeat == maxCustomerNum) StartMeal();
}

void TableController::SpeicalCustomerSeatDown() {
    customerOnSeat = maxCustomerNum;
    StartMeal();
}

void TableController::StartMeal() {
    // Must be taken before EatBurger pops anything, because CreateTrash needs it once the stack is
    // empty. An earlier meal is stopped, since two routines would eat from the same stack.
    burgerNum = burgerStack.Count();
    if (meal_) StopCoroutine(meal_);
    meal_ = StartCoroutine(EatBurger());
}

// A chair counts as occupied when its seat point has a child, so a guest must be parented to it to
// be found.
engine::GameObject* TableController::SeatedOn(size_t chair) const {
    if (chair >= chairsPos.size()) return nullptr;
    engine::Transform* point = chairsPos[chair].get();
    if (!point || point->childCount() == 0) return nullptr;
    return point->GetChild(0)->gameObject();
}

engine::Routine TableController::EatBurger() {
    float interval = eatSpeed;
    bool bigEater = FindOn<IBigEater>(SeatedOn(0)) != nullptr;
    if (bigEater) {
        interval = kBigEaterInterval;
    } else {
        for (size_t i = 0; i < chairsPos.size(); ++i)
            if (engine::GameObject* seated = SeatedOn(i))
                if (auto* customer = seated->GetComponent<CostumerController>()) customer->Eat();
    }

    while (!burgerStack.Empty()) {
        // The wait comes before the pop, so the first item also lasts a full interval.
        co_await engine::Wait(interval);
        if (engine::GameObject* item = burgerStack.Pop()) engine::ObjectPool::Instance().PushObj(item->name, item);
        if (bigEater) continue;  // the big eater's meal pays no tips
        ValueTemplate* values = ValueTemplate::instance.get();
        GameManager* gm = GameManager::instance.get();
        int tip = values ? values->Tip(engine::Random::Range(values->tipRandomMin, values->tipRandomMax),
                                       gm ? gm->playerProfitsLevel : 0)
                         : 0;
        if (moneyArea) moneyArea->GenerateMoney(tip);
    }

    if (bigEater) {
        IBigEater* eater = FindOn<IBigEater>(SeatedOn(0));
        if (!eater) eater = Presence<IBigEater>::Get();  // it has got up in the meantime
        if (eater) eater->Leave();
    } else {
        // Leaving detaches each customer from its seat, so gather them first.
        std::vector<engine::Ref<CostumerController>> seated;
        for (size_t i = 0; i < chairsPos.size(); ++i)
            if (engine::GameObject* go = SeatedOn(i))
                if (auto* customer = go->GetComponent<CostumerController>()) seated.emplace_back(customer);
        for (auto& customer : seated)
            if (customer) customer->Leave();
    }
    // The turns must be recorded before CreateTrash runs: with no trash it calls ClearTable at
    // once, and RecoverChair can undo only turns already listed.
    ChairRotate();
    CreateTrash();
}

void TableController::ChairRotate() {
    for (auto& chair : chairs) {
        float turn = static_cast<float>(engine::Random::Range(-45, 45));
        // Stored even for a null chair, which keeps chairRotateY aligned with chairs by index.
        chairRotateY.push_back(turn);
        if (chair) chair->SetLocalRotation(engine::AngleAxis(turn, engine::Vec3::up) * chair->localRotation());
    }
    if (tableCollider) tableCollider->SetEnabled(true);
}

void TableController::RecoverChair() {
    // Applies the opposite turn about the same axis: a chair turned by 30 degrees gets -30. The
    // list is cleared afterwards because ChairRotate appends, and old entries would shift the
    // indices.
    for (size_t i = 0; i < chairs.size() && i < chairRotateY.size(); ++i)
        if (engine::Transform* chair = chairs[i].get())
            chair->SetLocalRotation(engine::AngleAxis(-chairRotateY[i], engine::Vec3::up) * chair->localRotation());
    chairRotateY.clear();
}

void TableController::CreateTrash() {
    // At most the first three entries of Pos are used; with two entries, both are. With none, the
    // trash lies at the table's own origin.
    int places = std::min(kTrashPlaces, static_cast<int>(Pos.size()));
    for (int k = 0; k < burgerNum; ++k) {
        engine::GameObject* trash = engine::ObjectPool::Instance().GetObj(kTrashKey);
        if (!trash) break;  // the pool has said why
        trashStack.Push(trash);
        engine::Transform* place = places > 0 ? Pos[static_cast<size_t>(engine::Random::Range(0, places))].get()
                                              : transform();
        trash->transform()->SetParent(place ? place : transform(), false);
        trash->transform()->SetLocalPosition(engine::Vec3::zero);
        trash->transform()->SetLocalRotation(engine::QuatIdentity());
    }
    if (trashStack.Empty()) {
        // Nothing was eaten (or no trash could be had): there is nothing for anybody to
        // clear, so the table would stay closed for good. It is free again at once.
        ClearTable();
        return;
    }
    if (IStaffRegistry* staff = Presence<IStaffRegistry>::Get()) staff->AddAITarget(transform());
}

// Runs repeatedly while somebody stays in the trigger. The three branches need trash before they
// act and an empty stack before they call ClearTable, so lingering at a cleared table does not
// reset seats handed out since. A partial pickup leaves the table closed.
void TableController::OnTriggerStay(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    if (go->CompareTag(Tags::Player)) {
        CarryItemCtrl* carry = CarrierOf(go);
        if (!trashStack.Empty() && carry && carry->Carry(ItemType::Trash, trashStack) && trashStack.Empty()) {
            if (IStaffTargets* staff = Presence<IStaffTargets>::Get()) staff->RemoveTarget(transform());
            ClearTable();
        }
    } else if (go->CompareTag(Tags::Worker)) {
        CarryItemCtrl* carry = CarrierOf(go);
        IStaffMember* member = carry ? carry->Staff() : nullptr;
        if (!member || !member->CanCarry() || trashStack.Empty()) return;
        if (carry->Carry(ItemType::Trash, trashStack) && trashStack.Empty()) {
            if (TrashBoxController* box = TrashBoxController::instance.get()) member->SetNav(box->aiTarget.get());
            if (IStaffTargets* staff = Presence<IStaffTargets>::Get()) staff->RemoveTargetDontStop(transform());
            ClearTable();
        }
    } else if (go->CompareTag(Tags::Robot)) {
        ICleanerRobot* robot = Presence<ICleanerRobot>::Get();
        if (!robot || !robot->CanCarry() || trashStack.Empty()) return;
        robot->Clean(trashStack);
        if (trashStack.Empty()) {
            if (IStaffTargets* staff = Presence<IStaffTargets>::Get()) staff->CleanerRemoveTarget(transform());
            robot->FinishWork();
            ClearTable();
        }
    }
}

void TableController::ClearTable() {
    RecoverChair();
    isAvailable = true;
    customerNum = customerOnSeat = 0;
}

// Frees the seats like ClearTable but leaves the chair turns as they are.
void TableController::SpecialClear() {
    isAvailable = true;
    customerNum = customerOnSeat = 0;
}

}  // namespace game
