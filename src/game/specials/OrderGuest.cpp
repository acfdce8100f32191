#include "game/specials/OrderGuest.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "game/common/Tags.h"
#include "game/dining/DiningTools.h"
#include "game/player/CarryItemCtrl.h"
#include "game/specials/SpecialOrderController.h"
#include "game/specials/SpecialsLinks.h"
#include "game/state/Prefs.h"
#include "game/ui/DeliveryPanel.h"
#include "game/ui/SpecialOrderTimes.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The view routine of the camera prompt: the order panel, and a frame later the HUD's
// indicator. It may be run by the guide, so it holds nothing but safe references.
engine::Routine ShowOrder() {
    if (SpecialOrderController* orders = SpecialOrderController::Instance.get()) orders->SetHeadTip();
    co_await engine::NextFrame();
    if (UIManager* hud = UIManager::instance.get()) hud->ShowLeftBTNUI();
}

}  // namespace

void OrderGuest::DescribeGuest(engine::Describer& d) {
    d("agent", agent)("animator", animator)("itemPos", itemPos)("burgerNum", burgerNum)("col", col)(
        "isOpen", isOpen)("isRun", isRun)("isLeave", isLeave)("isCome", isCome)("coolDown", coolDown)(
        "itemPanel", itemPanel)("angryEffect", angryEffect)("happyEffect", happyEffect);
}

// Starts from the stored count, so a guest made for a partly filled order goes on counting and
// stacking from there.
void OrderGuest::Awake() { burgerNum = SpecialOrderController::DeliveredCount(); }

// Handed out again: set up as a new copy is when it wakes (the big eater registers itself).
void OrderGuest::OnSpawn() { Awake(); }

// A special customer's object serves one order after another. When it goes back to the pool,
// what its order set is dropped here, so that the next order's customer starts as a new copy
// would: items still in its hands go back to the pool (a timed-out order), and its flags,
// gate and count are cleared. The pool does the rest (engine/pool/Recycle.h): timed calls,
// routines and tweens stop, the animator's parameters go, the agent and the trigger volume
// are switched as in the template and the order panel is hidden again, and others'
// references to the object (the scheduler's `specialCostumer`) read null.
void OrderGuest::OnDespawn() {
    ReturnItems(OrderStack());
    burgerNum = 0;
    isOpen = isRun = isLeave = isCome = false;
    coolDown = 0.f;
}

void OrderGuest::OnDestroy() {
    // The items are children of the customer and go with it.
    OrderStack().Clear();
}

void OrderGuest::SetBool(const char* name, bool on) {
    if (animator) animator->SetBool(name, on);
}

void OrderGuest::SetCarry(int n) {
    if (animator) animator->SetFloat("Carry", static_cast<float>(n));
}

void OrderGuest::Play(const engine::Ref<engine::ParticleEffect>& effect) {
    if (effect) effect->Play();
}

void OrderGuest::SetNavagent(const engine::Vector3& target) {
    if (agent) {
        agent->SetEnabled(true);
        agent->SetDestination(target);
    }
    // No deliveries while walking; OnArrive switches the collider on again at the place.
    if (col) col->SetEnabled(false);
    SetBool("Run", true);
    isRun = false;
    // Without this, the timer of an earlier walk could arm the check before the new walk's 0.5 s
    // have passed, and an agent that has no path yet counts as arrived.
    CancelInvoke("StartRun");
    Invoke("StartRun", kArmDelay, [this] { StartRun(); });
}

void OrderGuest::MoveToBirthPos() {
    isLeave = true;
    SpecialOrderController* orders = SpecialOrderController::Instance.get();
    engine::Transform* exit = orders ? orders->birthPos.get() : nullptr;
    // Without an exit the guest targets its own position, so it passes the arrival check and is
    // removed where it stands.
    SetNavagent(exit ? exit->position() : transform()->position());
}

void OrderGuest::Update() {
    // Clamped because Deliver waits for exactly 0: with frames of 0.02 s, 0.05 goes to 0.03, 0.01
    // and then 0 instead of -0.01.
    if (coolDown > 0.f) coolDown = std::max(0.f, coolDown - engine::Time::deltaTime());
    if (!isRun) return;
    SpecialOrderController* orders = SpecialOrderController::Instance.get();
    // `isRun` stays set here, so the arrival is only put off until `canCreat` is false.
    if (orders && orders->canCreat) return;
    engine::NavMeshAgent* a = agent.get();
    // A missing or disabled agent or a lost path also counts as arrival, so the guest cannot wait
    // forever. With a stopping distance of 0.5, it has arrived at 0.7 or less.
    bool arrived = !a || !a->enabled() || !a->hasPath() || a->remainingDistance() <= a->stoppingDistance + kArriveSlack;
    if (!arrived) return;
    // Disarmed before the call, so that one walk gives one arrival.
    isRun = false;
    OnArrive();
}

void OrderGuest::CameraPrompt() {
    if (ICameraTour* guide = Presence<ICameraTour>::Get()) guide->MoveCamera(gameObject(), ShowOrder());
    else StartCoroutine(ShowOrder());
}

void OrderGuest::OrderDropped() {
    if (isLeave) return;
    isCome = false;
    MoveToBirthPos();
}

void OrderGuest::CleanPeople() {
    SpecialOrderController* orders = SpecialOrderController::Instance.get();
    if (orders) orders->Num();
    isLeave = false;
    Prefs::SetCanSell(0);
    if (orders) {
        orders->creatTime = SpecialOrderTimes::CreatTime();
        orders->isCreat = false;
    }
    engine::Log::Info("isClean" + gameObject()->name);
    engine::ObjectPool::Instance().PushObj(gameObject()->name, gameObject());
}

// ---------------------------------------------------------------- deliveries

void OrderGuest::OnTriggerStay(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    if (!go->CompareTag(Tags::Player)) return;
    DeliveryPanel* panel = DeliveryPanel::instance.get();
    // `isOpen` limits this to the first call of a visit; OnTriggerExit resets it.
    if (!isOpen) {
        if (panel) {
            if (panel->deliveryUI) panel->deliveryUI->SetActive(true);
            panel->SetDeliveryUIBurger(SpecialOrderController::DeliveredCount(), kOrderSize);
        }
        isOpen = true;
    }
    if (CarryItemCtrl* carry = CarrierOf(go)) Deliver(*carry);
}

void OrderGuest::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag(Tags::Player)) return;
    if (DeliveryPanel* panel = DeliveryPanel::instance.get())
        if (panel->deliveryUI) panel->deliveryUI->SetActive(false);
    isOpen = false;
}

void OrderGuest::Deliver(CarryItemCtrl& carry) {
    // These tests come before the Pop, so an item leaves the player's stack only when the guest
    // can take it.
    if (carry.itemType != ItemType::Burger || carry.carryCount <= 0 || coolDown != 0.f) return;
    if (burgerNum >= kOrderSize) return;
    DeliveryPanel* panel = DeliveryPanel::instance.get();
    if (panel && panel->burgerProgress && panel->burgerProgress->value >= 1.f) return;
    engine::GameObject* item = carry.Pop();
    if (!item) return;
    coolDown = kCoolDown;
    OrderStack().Push(item);
    item->transform()->SetParent(itemPos.get());
    const int n = burgerNum;
    burgerNum += 1;
    // Ends a tween still running on the item, which would pull against the jump.
    engine::DOKill(item->transform());
    // The height is local to `itemPos` and uses the count before this item: the fourth has n 3 and
    // lands at 0.9.
    engine::DOLocalJump(item->transform(), {0.f, static_cast<float>(n) * kItemStep, 0.f}, kJumpPower, 1, kJumpTime);
    StartCoroutine(Settle(engine::Ref<engine::GameObject>(item)));
    if (panel) panel->SetDeliveryUIBurger(burgerNum, kOrderSize);
    Prefs::SetBurgerNum(burgerNum);
    SetCarry(burgerNum);
}

engine::Routine OrderGuest::Settle(engine::Ref<engine::GameObject> item) {
    co_await engine::Wait(kJumpTime);
    // Turned only after the jump's 0.4 s; the item may be gone by then, hence the test.
    if (item) item->transform()->SetRotation(transform()->rotation());
}

void OrderGuest::TakeRestoredItem(engine::GameObject* item) { OrderStack().Push(item); }

void OrderGuest::FinishLeaving() {
    if (!isLeave) return;
    isLeave = false;
    CleanPeople();
    if (SpecialOrderController* orders = SpecialOrderController::Instance.get())
        orders->creatTime = SpecialOrderTimes::CreatTime();
}

}  // namespace game
