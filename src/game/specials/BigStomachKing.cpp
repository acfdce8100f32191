/*
 * Takes the big eater from the counter's line to a table, through its order and back to the pool.
 * Walks go through OrderGuest: SetNavagent starts one, and OnArrive acts on isLeave, isToTable and
 * isCome when it ends. Once seated, the customer collects items in the static orderBurger stack
 * until OrderPaid or OrderTimedOut ends the order. ServeTable then hands the items to the table,
 * Leave starts the walk out, and CleanPeople returns the object to the pool.
 */
#include "game/specials/BigStomachKing.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "game/common/Tags.h"
#include "game/dining/CounterController.h"
#include "game/dining/DiningTools.h"
#include "game/dining/TableController.h"
#include "game/specials/SpecialOrderController.h"
#include "game/state/Prefs.h"
#include "game/ui/DeliveryPanel.h"
#include "game/ui/SpecialOrderTimes.h"
#include "game/ui/UIManager.h"

namespace game {

void BigStomachKing::Describe(engine::Describer& d) {
    DescribeGuest(d);
    d.State("isToTable", isToTable)
        .State("seat", seat)
        .State("table", table)("liveBalloon", liveBalloon)("phoneAngryEffect", phoneAngryEffect)("phoneHappyAngry",
                                                                                                 phoneHappyAngry)
        .State("smileCD", smileCD);
}

// Also runs on reuse, through OrderGuest::OnSpawn, and so takes back the registration that
// OnDespawn gave up.
void BigStomachKing::Awake() {
    OrderGuest::Awake();
    Instance = this;
    Presence<IBigEater>::Set(this);
}

void BigStomachKing::OnDestroy() {
    OrderGuest::OnDestroy();
    StopBeingTheBigEater();
}

void BigStomachKing::StopBeingTheBigEater() {
    if (Instance.get() == this) Instance.Reset();
    Presence<IBigEater>::Clear(this);
}

// Back to the pool: besides what every special customer drops (OrderGuest::OnDespawn), its
// table, seat and meal go, and it is no longer the scene's big eater until it is handed out
// again.
void BigStomachKing::OnDespawn() {
    OrderGuest::OnDespawn();
    isToTable = false;
    seat.Reset();
    table.Reset();
    smileCD = 0.f;
    // Empty handles keep SeatDownTrigger from trying to stop routines of an earlier order.
    eating_ = {};
    serving_ = {};
    // Left true, this flag would make OrderDropped ignore the next order.
    orderEnded_ = false;
    StopBeingTheBigEater();
}

void BigStomachKing::ClosedCollider() {
    if (col) col->SetEnabled(false);
}

void BigStomachKing::SetLiveBalloon(bool show) {
    if (liveBalloon) liveBalloon->SetActive(show);
}

// ---------------------------------------------------------------- to the table

void BigStomachKing::MoveForward(const engine::Vector3& direction) {
    // Steps add up from the current destination, not from where the customer happens to be. With a
    // destination of z 10 and a direction of z 2, the first call aims at z 8 and a second call
    // during the walk at z 6.
    engine::NavMeshAgent* a = agent.get();
    engine::Vector3 from = a && a->enabled() && a->hasPath() ? a->destination() : transform()->position();
    SetNavagent(from - direction);
}

// The search starts at the chair's parent, so a table beside the chair under the same parent is
// found. The chair must not be null; the table may end up null, and its users check for that.
void BigStomachKing::FindTable(engine::Transform* chair) {
    engine::Transform* owner = chair->parent() ? chair->parent() : chair;
    table.Reset(owner->gameObject()->GetComponentInChildren<TableController>());
}

void BigStomachKing::MoveToTable(engine::Transform* chair) {
    if (!chair) return;
    seat.Reset(chair);
    isToTable = true;
    FindTable(chair);
    isCome = true;
    SetNavagent(chair->position());
    if (SpecialOrderController* orders = SpecialOrderController::Instance.get()) orders->SetEndPos(chair);
    transform()->SetParent(chair);
}

void BigStomachKing::MoveToEndPos() {
    SpecialOrderController* orders = SpecialOrderController::Instance.get();
    engine::Transform* place = orders ? orders->SetEndPos() : nullptr;
    SetNavagent(place ? place->position() : transform()->position());
}

// There is no walk here, so OnArrive does not run: the trigger volume is switched on directly, and
// no camera prompt is shown.
void BigStomachKing::SitAt(engine::Transform* chair) {
    if (!chair) return;
    seat.Reset(chair);
    FindTable(chair);
    SetLiveBalloon(false);
    if (col) col->SetEnabled(true);
    Round();
}

// A step within the counter's line ends here too; with none of the three flags set, it only stops
// the run animation.
void BigStomachKing::OnArrive() {
    SetBool("Run", false);
    FinishLeaving();
    if (isToTable) {
        // SetNavagent switched the trigger volume off for the walk; deliveries arrive through
        // OnTriggerStay and need it on again.
        if (col) col->SetEnabled(true);
        Prefs::SetCanSell(1);  // the delivery countdown starts
        Round();
        isToTable = false;
    }
    if (isCome) {
        SetLiveBalloon(false);
        isCome = false;
        CameraPrompt();
    }
}

void BigStomachKing::Round() { StartCoroutine(Rounds()); }

engine::Routine BigStomachKing::Rounds() {
    std::string pose;
    // The name of the sitting animation comes back in pose, so it can be set only after the turn
    // has finished.
    co_await TurnToSeat(transform(), seat, kTurnTime, pose);
    SetBool(pose.c_str(), true);
}

// ---------------------------------------------------------------- the end of the order

void BigStomachKing::PlayAngry() {
    Play(angryEffect);
    Play(phoneAngryEffect);
}

void BigStomachKing::OrderPaid() {
    orderEnded_ = true;
    isLeave = true;
    // With the trigger volume off, the player cannot add items while ServeTable empties the stack.
    ClosedCollider();
    SeatDownTrigger();
    Play(happyEffect);
    Play(phoneHappyAngry);
}

void BigStomachKing::OrderTimedOut(int delivered) {
    orderEnded_ = true;
    isLeave = true;
    ClosedCollider();
    if (delivered > 0) SeatDownTrigger();
    else TimeOverLeave();
}

void BigStomachKing::SeatDownTrigger() {
    SetBool("Eat", true);
    // A routine still running is stopped first, so that two copies of ServeTable never empty the
    // same stack.
    if (eating_) StopCoroutine(eating_);
    eating_ = StartCoroutine(Eat());
    if (serving_) StopCoroutine(serving_);
    serving_ = StartCoroutine(ServeTable());
}

engine::Routine BigStomachKing::Eat() {
    smileCD = engine::Random::Range(kPauseMin, kPauseMax);
    co_await engine::Wait(smileCD);
}

// Moves one item per 0.05 s, so a full order of 25 takes about 1.25 s. The table is told to start
// only after the last item is down.
engine::Routine BigStomachKing::ServeTable() {
    while (!orderBurger.Empty()) {
        co_await engine::Wait(kServeStep);
        engine::GameObject* item = orderBurger.Pop();
        if (item && table) table->PutFooOnTable(item);
        burgerNum -= 1;
    }
    SetCarry(0);
    // The table eats its pile at one item per second and sends us off when it is empty.
    if (table) table->SpeicalCustomerSeatDown();
}

// The pose chosen in Rounds is not stored, so each possible sitting flag is cleared.
void BigStomachKing::StandUp() {
    SetBool("Eat", false);
    SetBool("SofaSit", false);
    SetBool("BarSit", false);
    SetBool("Sit", false);
}

void BigStomachKing::Leave() {
    if (eating_) StopCoroutine(eating_);
    eating_ = {};
    // MoveToTable made the customer a child of the chair; it is detached before walking out.
    transform()->SetParent(nullptr);
    StandUp();
    SetCarry(0);
    MoveToBirthPos();
}

void BigStomachKing::TimeOverLeave() {
    if (table) table->SpecialClear();
    StandUp();
    // Off the chair too, so that the next customer of the table sits there alone.
    transform()->SetParent(nullptr);
    MoveToBirthPos();
}

// Does nothing once the order has ended or the customer is leaving, so a meal in progress is not
// cut short.
void BigStomachKing::OrderDropped() {
    if (orderEnded_ || isLeave) return;
    // Set before the walk out, so that CleanPeople at the exit leaves the stored order values
    // alone; by then they may belong to another order.
    orderEnded_ = true;
    if (CounterController* counter = CounterController::Instance.get()) counter->Release(gameObject());
    // Walking to a reserved table: nobody will sit there now.
    if (isToTable && table) table->SpecialClear();
    isToTable = false;
    isCome = false;
    SetLiveBalloon(false);
    ClosedCollider();
    transform()->SetParent(nullptr);
    StandUp();
    MoveToBirthPos();
}

void BigStomachKing::CleanPeople() {
    // The counter also clears the big eater when the line has to be repaired; its order
    // ends with it then instead of waiting for the watchdog.
    if (!orderEnded_ && Prefs::IsCreat() == 1 && Prefs::SpecialOrderType() == 2) {
        Prefs::SetCanSell(0);
        Prefs::SetIsCreat(0);
        // Must come before OrderGuest::CleanPeople, which copies the stored time into the
        // scheduler's creatTime.
        SpecialOrderTimes::SetCreatTime(DeliveryPanel::kNextOrder);
        Prefs::SetBurgerNum(0);
        if (SpecialOrderController* orders = SpecialOrderController::Instance.get()) {
            orders->SetCreatBigStomachKing(false);
            orders->SetHeadTip();
        }
    }
    // This puts the object back into the pool, so code that needs this order's state has to run
    // before it.
    OrderGuest::CleanPeople();
    if (UIManager* hud = UIManager::instance.get()) hud->ShowLeftBTNUI();
}

}  // namespace game
