#include "game/dining/CostumerController.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "engine/tween/Tweens.h"
#include "game/common/Tags.h"
#include "game/dining/DiningTools.h"
#include "game/dining/TableController.h"

namespace game {

void CostumerController::Describe(engine::Describer& d) {
    d("meshAgent", meshAgent)("animator", animator)("smile", smile)
        .State("smileCD", smileCD)("skins", skins)("hand", hand)("tray", tray)
        .State("carryCount", carryCount)
        .State("birthPos", birthPos)
        .State("exitPos", exitPos)
        .State("seat", seat)
        .State("isToTable", isToTable)
        .State("isLeaving", isLeaving)
        .State("isRun", isRun)("customerType", customerType);
}

void CostumerController::SetAnimBool(const char* name, bool on) {
    if (animator) animator->SetBool(name, on);
}

void CostumerController::SetNav(const engine::Vector3& target) {
    if (meshAgent) meshAgent->SetDestination(target);
    SetAnimBool("Run", true);
    // The check is armed half a second after the newest destination, once its route is known.
    isRun = false;
    // An older pending call would arm the check too early: with destinations set at 0 s and 0.4 s
    // it would fire at 0.5 s, just 0.1 s after the second.
    CancelInvoke("StartRun");
    Invoke("StartRun", kArmDelay, [this] { StartRun(); });
}

void CostumerController::Update() {
    if (!isRun) return;
    engine::NavMeshAgent* agent = meshAgent.get();
    bool arrived = !agent || !agent->hasPath() ||
                   agent->remainingDistance() <= agent->stoppingDistance + kArriveSlack;
    if (!arrived) return;
    SetAnimBool("Run", false);
    isRun = false;
    if (isToTable) {
        StartCoroutine(Round());
        isToTable = false;
    }
    if (isLeaving) Remove();
}

void CostumerController::Remove() { engine::ObjectPool::Instance().PushObj(gameObject()->name, gameObject()); }

// A customer object serves many visits. When it goes back to the pool, what this visit set
// is dropped here, so that the next customer made from it starts as a new copy would: food
// still on its tray goes back to the pool (a customer taken out of a stuck line while being
// served), and its places, seat, table, flags and timers are cleared. The pool itself does
// the rest (engine/pool/Recycle.h): timed calls, routines (the meal's smiles) and tweens
// stop, the animator's parameters go, the agent leaves the crowd, the tray and the looks
// are hidden again as in the template, and others' references to the object read null.
void CostumerController::OnDespawn() {
    ReturnItems(carry);
    carryCount = 0;
    smileCD = 0.f;
    birthPos = exitPos = engine::Vector3(0.f);
    seat.Reset();
    table.Reset();
    isToTable = isLeaving = isRun = false;
    eating_ = {};
}

void CostumerController::Create(const engine::Vector3& target) {
    birthPos = transform()->position();
    // This overwrites any earlier exit, so a caller with an exit of its own must set it after
    // Create, as the counter does.
    exitPos = birthPos;
    if (meshAgent) meshAgent->SetEnabled(true);
    SetNav(target);
    if (customerType == CustomerType::Normal) ChangeSkin();
}

void CostumerController::ChangeSkin() {
    for (auto& skin : skins)
        if (skin) skin->SetActive(false);
    int n = static_cast<int>(skins.size());
    // n itself stands for the base look, so every look has the same chance.
    int pick = engine::Random::Range(0, n + 1);
    if (pick < n && skins[static_cast<size_t>(pick)]) skins[static_cast<size_t>(pick)]->SetActive(true);
}

int CostumerController::ShownSkin() const {
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i] && skins[i]->activeSelf()) return static_cast<int>(i);
    return -1;
}

void CostumerController::MoveForward(const engine::Vector3& direction) {
    engine::NavMeshAgent* agent = meshAgent.get();
    // Steps add up from the current destination, not from where the customer happens to be: two
    // quick calls move it up two slots even if it has not finished the first.
    engine::Vector3 from = agent && agent->hasPath() ? agent->destination() : transform()->position();
    SetNav(from - direction);
}

void CostumerController::Push(engine::GameObject* item) {
    if (tray) tray->SetActive(true);
    StartCoroutine(Receive(engine::Ref<engine::GameObject>(item)));
}

engine::Routine CostumerController::Receive(engine::Ref<engine::GameObject> item) {
    if (!item) co_return;
    carry.Push(item.get());
    item->transform()->SetParent(hand.get());
    // The count before this item gives its height: the first lands at 0, the third at 2 * 0.3 =
    // 0.6.
    int n = carryCount;
    carryCount += 1;
    if (animator) animator->SetFloat("Carry", static_cast<float>(carryCount));
    engine::DOKill(item->transform());
    engine::DOLocalJump(item->transform(), {0.f, static_cast<float>(n) * kItemStep, 0.f}, kReceiveJump, 1,
                        kReceiveTime);
    co_await engine::Wait(kReceiveTime);
    if (item) item->transform()->SetRotation(transform()->rotation());
}

void CostumerController::MoveToTable(engine::Transform* chair) {
    if (!chair) return;
    seat.Reset(chair);
    engine::Transform* owner = chair->parent() ? chair->parent() : chair;
    table.Reset(owner->gameObject()->GetComponentInChildren<TableController>());
    isToTable = true;
    SetNav(chair->position());
    // Becoming a child of the chair also takes the customer out of the counter's line, which is a
    // list of children.
    transform()->SetParent(chair);
}

engine::Routine CostumerController::Round() {
    std::string pose;
    co_await TurnToSeat(transform(), seat, kTurnTime, pose);
    SetAnimBool(pose.c_str(), true);
    StartCoroutine(SeatDown());
}

engine::Routine CostumerController::SeatDown() {
    while (!carry.Empty()) {
        co_await engine::Wait(kPutDownStep);
        engine::GameObject* item = carry.Pop();
        carryCount -= 1;
        // The count drops even when the popped item is gone, so the loop and carryCount end
        // together.
        if (item && table) table->PutFooOnTable(item);
    }
    if (tray) tray->SetActive(false);
    if (table) table->SeatDown();
}

void CostumerController::Eat() {
    if (eating_) StopCoroutine(eating_);
    // Restarting replaces the running loop, so two calls do not make the customer smile twice as
    // often.
    eating_ = StartCoroutine(StartEat());
}

engine::Routine CostumerController::StartEat() {
    for (;;) {
        smileCD = engine::Random::Range(3.f, 5.f);
        co_await engine::Wait(smileCD);
        if (smile) smile->Play();
    }
}

void CostumerController::Leave() {
    if (eating_) StopCoroutine(eating_);
    eating_ = {};
    transform()->SetParent(nullptr);
    // Round does not store which pose it set, so all three are cleared.
    SetAnimBool("SofaSit", false);
    SetAnimBool("BarSit", false);
    SetAnimBool("Sit", false);
    if (animator) animator->SetFloat("Carry", 0.f);
    isLeaving = true;
    SetNav(exitPos);
}

}  // namespace game
