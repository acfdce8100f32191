/*
 * Runs a serving counter: food brought by the player or workers piles up here, and customers queue
 * for it, pay and go on to a chair. The children of customerLine are the queue, child 0 its head,
 * and customerCount has to follow whoever joins or leaves. A repeating timer adds customers;
 * Update notices a head that has arrived, and OnCounter takes its order and starts the one
 * ServingRoutine, which hands over food until need is 0 and then looks for a chair. Code that
 * takes the served head out from elsewhere must stop that routine and call EndServing, as Unstick
 * and Release do.
 */
#include "game/dining/CounterController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "engine/tween/Tweens.h"
#include "game/common/Tags.h"
#include "game/dining/CostumerController.h"
#include "game/dining/DiningLinks.h"
#include "game/dining/DiningTools.h"
#include "game/dining/SellingAreaController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"
#include "game/state/GameManager.h"
#include "game/state/Prefs.h"
#include "game/state/ValueTemplate.h"
#include "game/stations/StageManager.h"
#include "game/stations/StageNode.h"

namespace game {

void CounterController::Describe(engine::Describer& d) {
    d("burgerPos", burgerPos)
        .State("burgerCount", burgerCount)("burgerMaxCount", burgerMaxCount)("customerLine", customerLine)(
            "firstPos", firstPos)("birthPos", birthPos)("exitPos", exitPos)("distanceBetweenCostumer",
                                                                            distanceBetweenCostumer)(
            "aisleAfter", aisleAfter)("aisleWidth", aisleWidth)
        .State("customerCount", customerCount)("customerMaxCount", customerMaxCount)
        .State("isWaiting", isWaiting)
        .State("need", need)
        .State("total", total)
        .State("hasStaff", hasStaff)
        .State("isSelling", isSelling)("sellingArea", sellingArea)("worker", worker)("workerAni", workerAni)
        .State("coolDown", coolDown)
        .State("level", level)
        .State("staffLevel", staffLevel)("sellingSpeed", sellingSpeed)("NoSeat", NoSeat)("wantToEat", wantToEat)(
            "wantToEatText", wantToEatText)("moneyArea", moneyArea)
        .State("customerMoney", customerMoney)("aiTarget", aiTarget)("maxIcon", maxIcon)("workerEffect", workerEffect)(
            "tableEffect", tableEffect)("setState", setState)("lookAtPos", lookAtPos);
}

// Smallest and largest order, both inclusive. A normal customer at level 1 asks for 1 to 2 burgers
// without a cashier and 1 to 3 at staffLevel 1; at level 2 with staffLevel 2 it asks for 2 to 3. A
// VIP at level 1 asks for 3 to 4.
CounterController::OrderRange CounterController::OrderSize(CustomerType type, int level, int staffLevel) {
    switch (type) {
        case CustomerType::Normal:
            return {level, staffLevel == 1 ? 3 : level + 1};
        case CustomerType::VIP:
            return {2 * level + 1, 2 * level + 2};
        default:
            return {1, 3};
    }
}

// Seconds per burger, halved with each stage level: 1.5 at level 2, 0.75 at level 3, 0.375 at
// level 4.
float CounterController::SellingSpeedOf(int stageLevel) {
    return 1.5f * std::pow(2.f, -static_cast<float>(stageLevel - 2));
}

void CounterController::Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// ---------------------------------------------------------------- set-up

void CounterController::Awake() {
    // Set before the stage node is told about this counter below, so code reached from there
    // already finds it.
    Instance = this;
    for (const char* key : {kCustomerKey, kVipKey}) engine::ObjectPool::Instance().Prepare(key);
    Presence<ICounterPoint>::Set(this);
    total = Prefs::Total();
    if (engine::GameObject* spot = sellingArea.get()) {
        SellingAreaController* area = spot->GetComponent<SellingAreaController>();
        // The scene object may come without the component; it is added here so that the area can
        // report to this counter either way.
        if (!area) area = spot->AddComponent<SellingAreaController>();
        sellingAreaController.Reset(area);
        area->Set(this);
    }
    engine::Transform* parent = transform()->parent();
    stageNode.Reset(parent ? parent->gameObject()->GetComponentInParent<StageNode>() : nullptr);
    if (stageNode) {
        stageNode->Set(this);
    } else {
        engine::Log::Warning("CounterController " + gameObject()->name + ": no StageNode above it; it works at level 1");
        LevelUp(1);
    }
}

void CounterController::Start() {
    InvokeRepeating("CreateCustomer", kFirstCreate, kCreatePeriod, [this] { CreateCustomer(); });
}

void CounterController::OnDestroy() {
    // Only the counter that is still registered clears the reference; one that has since taken its
    // place stays known.
    if (Instance.get() == this) Instance.Reset();
}

// Takes the stage level, which runs one ahead of the counter's own: 1 is the bare counter, 2 hires
// the cashier while `level` stays 1, and 3 gives level 2 and staffLevel 2. A value below 1 changes
// nothing but still schedules the badges.
void CounterController::LevelUp(int i) {
    if (i == 1) {
        level = 1;
    } else if (i >= 2) {
        if (i == 2) {
            if (workerEffect) workerEffect->Play();
        } else if (tableEffect) {
            tableEffect->Play();
        }
        level = i - 1;
        // With a cashier nobody has to stand in the selling area any more, so its collider is
        // closed and selling stays on.
        if (sellingAreaController) sellingAreaController->CloseCollider();
        Show(worker, true);
        staffLevel = i - 1;
        hasStaff = true;
        isSelling = true;
        sellingSpeed = SellingSpeedOf(i);
    }
    Invoke("ShowUpState", kBadgeDelay, [this] { ShowUpState(); });
}

void CounterController::ShowUpState() {
    // At the top stage level there is nothing left to announce, so the badges are not touched.
    if (stageNode && stageNode->currentLevel >= stageNode->maxLevel) return;
    SetState* badges = setState.get();
    if (!badges) return;
    if (level == 1 && !hasStaff) {
        badges->ResetUpStete(0, UpStateType::Worker);
    } else {
        badges->ResetUpStete(0, UpStateType::Time);
        badges->ResetUpStete(1, UpStateType::Max);
    }
}

void CounterController::SetSeller(bool selling) {
    // Once the cashier is hired somebody always sells.
    isSelling = selling || hasStaff;
    // The player's work pose ends when it stops selling, even if the cashier keeps isSelling true.
    if (!selling)
        if (PlayerController* player = PlayerController::instance.get())
            if (player->anim) player->anim->SetBool("Work", false);
}

// World position of place k, counted from 0 at the line's own origin. With aisleAfter 3, place 2
// lies 2 spacings along and place 3 lies 3 spacings plus aisleWidth; an aisleAfter of 0 means no
// aisle.
engine::Vector3 CounterController::Slot(int k) const {
    if (!customerLine) return transform()->position();
    float along = static_cast<float>(k) * distanceBetweenCostumer;
    if (aisleAfter > 0 && k >= aisleAfter) along += aisleWidth;
    return customerLine->position() + along * customerLine->forward();
}

bool CounterController::Serving() const { return serving_ && IsRunning(serving_); }

// ---------------------------------------------------------------- food in

void CounterController::OnTriggerStay(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    // One cooldown is shared by all who stand here, so two carriers at once do not unload faster
    // than one. The test is for exactly 0, which CoolDown restores at its end.
    if (coolDown != 0.f) return;
    if (go->CompareTag(Tags::Player)) {
        if (CarryItemCtrl* carry = CarrierOf(go)) Receive(*carry);
    } else if (go->CompareTag(Tags::Worker)) {
        CarryItemCtrl* carry = CarrierOf(go);
        IStaffMember* staff = carry ? carry->Staff() : nullptr;
        if (staff && staff->CanCarry()) Receive(*carry);
    }
}

void CounterController::Receive(CarryItemCtrl& carry) {
    // All reasons to refuse are checked before Pop, so a refused item stays on the carrier's
    // stack.
    if (carry.itemType != ItemType::Burger || burgerCount == burgerMaxCount || carry.carry.Empty()) return;
    engine::GameObject* food = carry.Pop();
    if (!food) return;
    StartCoroutine(CoolDown());
    item.Reset(food);
    StartCoroutine(DropBurger(engine::Ref<engine::GameObject>(food)));
}

engine::Routine CounterController::CoolDown() {
    coolDown = kCoolDown;
    while (coolDown > 0.f) {
        co_await engine::NextFrame();
        coolDown -= engine::Time::deltaTime();
    }
    // The last frame usually overshoots below 0; without this reset the exact test in
    // OnTriggerStay would never pass again.
    coolDown = 0.f;
}

engine::Routine CounterController::DropBurger(engine::Ref<engine::GameObject> burger) {
    if (!burger) co_return;
    burgerStack.Push(burger.get());
    burger->transform()->SetParent(burgerPos.get());
    // The height comes from the count before this burger: the first lands at 0, the second one
    // kItemStep up. The count rises before the wait, so a burger arriving during the jump gets the
    // next height.
    int n = burgerCount;
    burgerCount += 1;
    // Ends a tween still running from the carrier's stack, which would otherwise pull against the
    // jump.
    engine::DOKill(burger->transform());
    engine::DOLocalJump(burger->transform(), {0.f, static_cast<float>(n) * kItemStep, 0.f}, kDropJump, 1, kDropTime);
    co_await engine::Wait(kDropTime);
    // Checked again because the burger may have gone away during the wait.
    if (burger) burger->transform()->SetRotation(engine::QuatIdentity());
}

// ---------------------------------------------------------------- each frame

void CounterController::Update() {
    ShowMaxIcon();
    SeatEaterAside();
    CheckHead();
    Unstick();
}

void CounterController::ShowMaxIcon() {
    if (maxIcon) {
        bool full = burgerCount == burgerMaxCount;
        // Switched only when the state differs, not on every frame.
        if (maxIcon->activeSelf() != full) maxIcon->SetActive(full);
    }
}

// isWaiting turns the head's position into a single event: OnCounter runs once per arrival, not on
// each frame the customer stands there. Code that changes the head sets the flag back to false to
// have the new one judged again.
void CounterController::CheckHead() {
    engine::Transform* line = customerLine.get();
    bool atCounter = line && line->childCount() >= 1 && glm::length(line->GetChild(0)->localPosition()) < kAtCounter;
    if (atCounter && !isWaiting) {
        OnCounter();
        isWaiting = true;
    } else if (!atCounter && isWaiting) {
        // The head has left and the next one is still walking up; dropping the flag lets its
        // arrival start a new order.
        isWaiting = false;
    }
}

// Repairs a line whose second customer stands nearer the counter than the first. Since orders are
// taken from child 0 only, a blocked head would hold up everybody behind it.
void CounterController::Unstick() {
    engine::Transform* line = customerLine.get();
    if (!line || line->childCount() < 2) return;
    engine::Transform* first = line->GetChild(0);
    engine::Transform* second = line->GetChild(1);
    distance1 = engine::Distance(first->position(), line->position());
    distance2 = engine::Distance(second->position(), line->position());
    if (!(distance2 < kOvertake && distance2 < distance1)) return;

    // The second customer has overtaken the first: the first goes.
    engine::GameObject* head = first->gameObject();
    // The routine is stopped before the head is taken away, so it cannot hand food to a customer
    // that is gone, and EndServing hides the order bubble.
    if (serving_ && servedHead_.get() == head) {
        StopCoroutine(serving_);
        EndServing();
    }
    // The new head is judged afresh, even if it already stands at the counter.
    isWaiting = false;
    // Must run while the old head is still child 0, because LineMoveForce starts at child 1.
    LineMoveForce();
    head->transform()->SetParent(nullptr);
    // A big eater clears itself away, an ordinary customer goes back to the pool, and an object
    // that is neither is destroyed.
    if (IBigEater* eater = FindOn<IBigEater>(head)) eater->CleanPeople();
    else if (auto* c = head->GetComponent<CostumerController>()) c->Remove();
    else world().Destroy(head);
    customerCount -= 1;
}

// ---------------------------------------------------------------- customers in

void CounterController::CreateCustomer() {
    if (customerCount >= customerMaxCount) return;
    // A pending big eater takes this tick's turn, ahead of any ordinary or VIP customer.
    ISpecialOrders* orders = Presence<ISpecialOrders>::Get();
    if (orders && orders->IsCreatBigStomachKing()) {
        CreateBigEater();
        return;
    }

    const char* key = kCustomerKey;
    // The customer made when `total` equals kFirstVip is certain to be a VIP; after that each one
    // has a chance of 1 in kVipOdds. A failed pool request leaves `total` unchanged, so that first
    // VIP is not skipped.
    if (total == kFirstVip) key = kVipKey;
    else if (total > kFirstVip && engine::Random::Range(0, kVipOdds) == 0) key = kVipKey;

    engine::GameObject* go = engine::ObjectPool::Instance().GetObj(key);
    if (!go) return;  // the pool has said why; the next tick tries again
    if (total == kFirstVip)
        if (ICameraShowcase* guide = Presence<ICameraShowcase>::Get()) guide->MoveCameraSoon(go);
    // Has to come before Create, which records the current position as the customer's birth and
    // default exit point.
    if (birthPos) go->transform()->SetPositionAndRotation(birthPos->position(), birthPos->rotation());
    go->transform()->SetParent(customerLine.get());
    customer.Reset(go);
    if (auto* c = go->GetComponent<CostumerController>()) {
        // customerCount is read before it grows: with 3 in line the newcomer heads for Slot(3),
        // the fourth place.
        c->Create(Slot(customerCount));
        // Follows Create, which would overwrite exitPos with the birth point.
        SetExit(*c);
    }
    customerCount += 1;
    total += 1;
    Prefs::SetTotal(total);
}

// Uses the orders service without a null test, as CreateCustomer calls this only after finding it
// registered.
void CounterController::CreateBigEater() {
    ISpecialOrders* orders = Presence<ISpecialOrders>::Get();
    engine::GameObject* eater = orders->SpecialCustomer(birthPos.get());
    // The request is cleared as it is taken, so one request does not bring a big eater on every
    // tick.
    orders->SetCreatBigStomachKing(false);
    if (eater) {
        if (birthPos) eater->transform()->SetPositionAndRotation(birthPos->position(), birthPos->rotation());
        eater->transform()->SetParent(customerLine.get());
        customer.Reset(eater);
        if (IBigEater* big = FindOn<IBigEater>(eater)) big->SetNavagent(Slot(customerCount));
    }
    customerCount += 1;
    total += 1;
    Prefs::SetTotal(total);
}

void CounterController::SetExit(CostumerController& c) const {
    // Without an exit of its own the counter leaves the customer's default, the place it was
    // created.
    if (exitPos) c.exitPos = exitPos->position();
}

// Sends an ordinary customer from firstPos straight to Slot(0), without looking at customerCount
// or customerMaxCount, so it expects an empty line.
void CounterController::CreatefirstCustomer() {
    engine::GameObject* go = engine::ObjectPool::Instance().GetObj(kCustomerKey);
    if (!go) return;
    if (firstPos) go->transform()->SetPositionAndRotation(firstPos->position(), firstPos->rotation());
    go->transform()->SetParent(customerLine.get());
    customer.Reset(go);
    if (auto* c = go->GetComponent<CostumerController>()) {
        c->Create(Slot(0));
        SetExit(*c);
    }
    customerCount += 1;
    total += 1;
    Prefs::SetTotal(total);
}

// ---------------------------------------------------------------- serving

void CounterController::OnCounter() {
    engine::GameObject* head = customerLine->GetChild(0)->gameObject();
    if (auto* c = head->GetComponent<CostumerController>()) {
        customerOnCounter.Reset(c);
        Show(wantToEat, true);
        OrderRange range = OrderSize(c->customerType, level, staffLevel);
        // The upper bound of the integer Range is exclusive, hence the + 1 to make range.max
        // possible.
        need = engine::Random::Range(range.min, range.max + 1);
        // The price is fixed now, for the whole order, because `need` counts down while serving: 3
        // burgers at 5 each make 15, although need is 0 when the money is laid out. Without the
        // value table the order is worth 0.
        ValueTemplate* values = ValueTemplate::instance.get();
        GameManager* gm = GameManager::instance.get();
        int profits = gm ? gm->playerProfitsLevel : 0;
        if (c->customerType == CustomerType::Normal)
            customerMoney = need * (values ? values->BurgerPrice(profits) : 0);
        else if (c->customerType == CustomerType::VIP)
            customerMoney = need * (values ? values->VipBurgerPrice(profits) : 0);
        ShowNeed();
    } else {
        customerOnCounter.Reset();
        // A head that is no ordinary customer has no burger order; this marker tells StillAtHead
        // not to expect customerOnCounter.
        need = kNotOrdinary;
    }
    // One Serving routine at a time: a new head replaces whatever was left of the last.
    if (serving_) StopCoroutine(serving_);
    // Remembered so that Unstick and Release can tell whether the object they remove is the one
    // being served.
    servedHead_.Reset(head);
    serving_ = StartCoroutine(ServingRoutine(engine::Ref<engine::GameObject>(head)));
}

// Asked after each wait, since the line can change meanwhile. The head must be alive, still child
// 0 and, for an ordinary customer, still referenced by customerOnCounter, which reads null once
// that customer has gone back to the pool.
bool CounterController::StillAtHead(const engine::Ref<engine::GameObject>& head) const {
    engine::GameObject* go = head.get();
    if (!go || go->IsDestroying()) return false;
    engine::Transform* line = customerLine.get();
    if (!line || line->childCount() == 0 || line->GetChild(0)->gameObject() != go) return false;
    // An ordinary customer must still be the one the order was taken from.
    return need == kNotOrdinary || customerOnCounter.get() != nullptr;
}

void CounterController::EndServing() {
    SetWork(false);
    Show(wantToEat, false);
    Show(NoSeat, false);
    customerOnCounter.Reset();
    need = 0;
    serving_ = {};
    servedHead_.Reset();
}

// Each pass waits sellingSpeed seconds, then acts. With need 2, speed 1.5 and enough burgers, food
// is handed over at 1.5 s and 3 s, and the second pass goes straight on to look for a chair.
// Passes that cannot sell still wait, which also spaces out the retries for a seat.
engine::Routine CounterController::ServingRoutine(engine::Ref<engine::GameObject> head) {
    for (;;) {
        // The conditions are read before the wait; the item is handed over after it.
        if (isSelling && burgerCount >= 1 && need >= 1) {
            SetWork(true);
            co_await engine::Wait(sellingSpeed);
            if (!StillAtHead(head)) break;
            need -= 1;
            ShowNeed();
            engine::GameObject* food = burgerStack.Pop();
            burgerCount -= 1;
            // StillAtHead has just confirmed customerOnCounter for an ordinary order, so it is
            // used here without another test.
            if (food) customerOnCounter->Push(food);
        } else {
            SetWork(false);
            co_await engine::Wait(sellingSpeed);
            if (!StillAtHead(head)) break;
        }

        if (need == 0) {
            SetWork(false);
            // Asked again on every pass while the finished customer has no seat. It stays at the
            // head and no money appears until a chair is found.
            engine::Transform* chair = StageManager::instance ? StageManager::instance->GetChair() : nullptr;
            Show(wantToEat, false);
            if (chair) {
                Show(NoSeat, false);
                int money = customerMoney;
                MoveToTable(chair);
                SetMoney(money);
                // The routine is about to end by itself, so it only drops its own handle; the
                // bubbles are already hidden and the pose is off.
                serving_ = {};
                servedHead_.Reset();
                co_return;
            }
            Show(NoSeat, true);
        } else if (need <= -2 && isSelling) {
            // Big eaters come here: they get a special chair instead of burgers, and only while
            // somebody sells.
            engine::Transform* chair =
                StageManager::instance ? StageManager::instance->GetSpeicalCostumerChair() : nullptr;
            if (chair) {
                Show(NoSeat, false);
                SpecialCustomerMoveToTable(chair);
                serving_ = {};
                servedHead_.Reset();
                co_return;
            }
            // A table waits for a tablemate who stands behind the big eater, and the big
            // eater waits for that table to empty: neither would ever move. It waits aside
            // then, and the line goes on.
            if (customerLine && customerLine->childCount() >= 2 && TableWaitsForCompany()) {
                Show(NoSeat, false);
                StepAside(head.get());
                serving_ = {};
                servedHead_.Reset();
                co_return;
            }
            Show(wantToEat, false);
            Show(NoSeat, true);
        }
    }
    // The head left the line while being served (the line was repaired): nothing more to do.
    EndServing();
}

void CounterController::ShowNeed() {
    if (wantToEatText) wantToEatText->text = std::to_string(need);
}

// The cashier once hired, before that the player; null when that one or its animator is absent,
// and SetWork then does nothing.
engine::Animator* CounterController::SellerAnimator() const {
    if (hasStaff) return workerAni.get();
    PlayerController* player = PlayerController::instance.get();
    return player ? player->anim.get() : nullptr;
}

void CounterController::SetWork(bool on) {
    if (engine::Animator* seller = SellerAnimator()) seller->SetBool("Work", on);
}

// ---------------------------------------------------------------- customers out

void CounterController::MoveToTable(engine::Transform* chair) {
    // Puts the customer under its chair and so out of the line, which is why LineMove can then
    // count the remaining children from 0.
    if (CostumerController* c = customerOnCounter.get()) c->MoveToTable(chair);
    customerOnCounter.Reset();
    customerCount -= 1;
    LineMove();
}

void CounterController::SpecialCustomerMoveToTable(engine::Transform* chair) {
    engine::GameObject* head = servedHead_.get();
    IBigEater* eater = FindOn<IBigEater>(head);
    // Falls back to the registered big eater when the served head offers none.
    if (!eater) eater = Presence<IBigEater>::Get();
    if (eater) eater->MoveToTable(chair);
    // The big eater sits under its chair now; should it not have moved there, it still
    // leaves the line.
    if (head && customerLine && head->transform()->parent() == customerLine.get()) head->transform()->SetParent(nullptr);
    customerCount -= 1;
    LineMove();
}

// True when some table still reports itself available although a customer already belongs to it.
bool CounterController::TableWaitsForCompany() {
    StageManager* stages = StageManager::instance.get();
    if (!stages) return false;
    for (const StageManager::TableEntry& entry : stages->tables) {
        const ITableSeats* table = entry.get();
        if (table && table->IsAvailable() && table->CustomerNum() > 0) return true;
    }
    return false;
}

// Needs customerLine, which ServingRoutine has checked. With a spacing of 1.2 the spot lies 1.8 to
// the right of place 1, and the floor is searched within 2.4 of it; if none is found the raw spot
// is used.
engine::Vector3 CounterController::AsideSpot() const {
    // Beside the second place of the line, out of the way of those walking up to the
    // counter; on the floor if there is one there.
    engine::Vector3 spot = Slot(1) + 1.5f * distanceBetweenCostumer * customerLine->right();
    engine::NavSystem* nav = world().Find<engine::NavSystem>();
    engine::Vector3 onFloor;
    if (nav && nav->HasNavMesh() && nav->SamplePosition(spot, 2.f * distanceBetweenCostumer, onFloor)) return onFloor;
    return spot;
}

void CounterController::StepAside(engine::GameObject* eater) {
    if (!eater) return;
    const engine::Vector3 spot = AsideSpot();
    // Detached before LineMove, or the big eater would be moved up as the head of the line.
    eater->transform()->SetParent(nullptr);
    customerCount -= 1;
    LineMove();
    // From here SeatEaterAside looks after it; it no longer counts as part of the line, so its
    // place can be filled.
    eaterAside_.Reset(eater);
    if (IBigEater* big = FindOn<IBigEater>(eater)) big->SetNavagent(spot);
}

// Tries each frame to seat the big eater that stepped aside, under the same condition as at the
// counter: somebody is selling.
void CounterController::SeatEaterAside() {
    engine::GameObject* eater = eaterAside_.get();
    if (!eater) return;
    if (eater->IsDestroying()) {
        eaterAside_.Reset();
        return;
    }
    if (!isSelling || !StageManager::instance) return;
    engine::Transform* chair = StageManager::instance->GetSpeicalCostumerChair();
    if (!chair) return;
    // Forgotten before it walks off, so the next frame does not ask for a second chair.
    eaterAside_.Reset();
    if (IBigEater* big = FindOn<IBigEater>(eater)) big->MoveToTable(chair);
}

// Takes an object out of the counter's care, wherever it waits; what becomes of the object is up
// to the caller. An object that is neither aside nor in the line is left alone.
void CounterController::Release(engine::GameObject* go) {
    if (!go) return;
    if (eaterAside_.get() == go) {
        // It was taken off customerCount when it stepped aside, so the count must not drop again.
        eaterAside_.Reset();
        return;
    }
    engine::Transform* line = customerLine.get();
    if (!line || go->transform()->parent() != line) return;
    // Read before detaching, when the object still has its place among the line's children.
    const int index = go->transform()->GetSiblingIndex();
    if (serving_ && servedHead_.get() == go) {
        StopCoroutine(serving_);
        EndServing();
    }
    if (index == 0) isWaiting = false;  // the new head is judged afresh
    go->transform()->SetParent(nullptr);
    customerCount -= 1;
    // Those behind have slid down one index: after releasing child 2 of five, the former children
    // 3 and 4 are now 2 and 3 and move up, while the first two stay.
    LineMoveFrom(index);
}

void CounterController::LineMove() { LineMoveFrom(0); }

void CounterController::LineMoveForce() { LineMoveFrom(1, false); }

// Moves every child from `first` on up one place. `removed` says whether the leaver is already
// detached: if so, child i walks into place i; if not, child i still stands in place i and walks
// into place i - 1.
void CounterController::LineMoveFrom(int first, bool removed) {
    engine::Transform* line = customerLine.get();
    if (!line) return;
    for (int i = first; i < line->childCount(); ++i) {
        // One place up; a customer behind the aisle walks across it.
        engine::Vector3 v = StepUp(removed ? i : i - 1);
        engine::GameObject* go = line->GetChild(i)->gameObject();
        if (auto* c = go->GetComponent<CostumerController>()) c->MoveForward(v);
        else if (IBigEater* eater = FindOn<IBigEater>(go)) eater->MoveForward(v);
    }
}

void CounterController::SetMoney(int money) {
    if (moneyArea) moneyArea->GenerateMoney(money);
}

}  // namespace game
