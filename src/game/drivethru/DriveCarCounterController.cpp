/*
 * Simulates a queue of cars and the sale of packages to the one in front, mostly from FixedUpdate.
 * The children of carsLine are the queue, with child 0 at its head; a served car is reparented to
 * finishCarLine. An order has two counters: needPackageCount falls when a package is handed out,
 * tempCount when it lands. When tempCount reaches zero, CarIsWait sends the head off and clears
 * canMove, which holds the line until Selling reaches CloseOrder, where the order is paid and the
 * next one drawn. The trigger callbacks fill the shelf and, while there is no worker, switch
 * isSelling.
 */
#include "game/drivethru/DriveCarCounterController.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "engine/tween/Tweens.h"
#include "game/common/Tags.h"
#include "game/dining/DiningLinks.h"
#include "game/dining/DiningTools.h"
#include "game/drivethru/Gate.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"
#include "game/state/Prefs.h"
#include "game/state/ValueTemplate.h"
#include "game/stations/StageNode.h"

namespace game {

void DriveCarCounterController::Describe(engine::Describer& d) {
    d("cost", cost)("specialCost", specialCost)("maxPackageCount", maxPackageCount)(
        "needMaxPackageCount", needMaxPackageCount)("maxCarNum", maxCarNum)("maxCarDistance", maxCarDistance)(
        "rotationSpeed", rotationSpeed)("moneyArea", moneyArea)("bottomRound", bottomRound)("greenRing", greenRing)(
        "maxIcon", maxIcon)("wantToEat", wantToEat)("textNum", textNum)("sellPackagePos", sellPackagePos)(
        "sellWorker", sellWorker)("animSellWorker", animSellWorker)("carsLine", carsLine)(
        "finishCarLine", finishCarLine)("carCreatPos", carCreatPos)("carStopPos", carStopPos)("stageNode", stageNode)(
        "workerEffect", workerEffect)("tableEffect", tableEffect)("aiTarget", aiTarget)("setState", setState)(
        "lookAtPos", lookAtPos);
    // Running state, for the state dump.
    d.State("currentCost", currentCost)
        .State("currentPackageCount", currentPackageCount)
        .State("tempCount", tempCount)
        .State("needPackageCount", needPackageCount)
        .State("totalCarNum", totalCarNum)
        .State("carIsWait", carIsWait)
        .State("isNeed", isNeed)
        .State("isNoWorker", isNoWorker)
        .State("isSelling", isSelling)
        .State("canMove", canMove)
        .State("isLock", isLock)
        .State("time", time)
        .State("level", level)
        .State("isPaid", isPaid)
        .State("carsCreated", carsCreated)
        .State("carsServed", carsServed);
}

// Called every physics step for some icons, so SetActive is reached only when the state really
// changes.
void DriveCarCounterController::Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

void DriveCarCounterController::Forward(engine::Transform* t, float distance) {
    t->SetPosition(t->position() + t->forward() * distance);
}

int DriveCarCounterController::CarsInLine() const { return carsLine ? carsLine->childCount() : 0; }

// ---------------------------------------------------------------- set-up

void DriveCarCounterController::Awake() {
    // The saved total carries on from earlier play, so the count towards the first VIP car does
    // not restart.
    totalCarNum = Prefs::TotalCarNum();
    Instance = this;
    Presence<IDriveThruWindow>::Set(this);
    if (!greenRing && bottomRound) greenRing.Reset(bottomRound->GetComponentInChildren<engine::Animator>(true));
    if (!animSellWorker && sellWorker) animSellWorker.Reset(sellWorker->GetComponentInChildren<engine::Animator>(true));
    if (!stageNode) {
        engine::Transform* parent = transform()->parent();
        stageNode.Reset(parent ? parent->gameObject()->GetComponentInParent<StageNode>() : nullptr);
    }
    if (stageNode) {
        stageNode->Set(this);
    } else {
        engine::Log::Warning("DriveCarCounterController " + gameObject()->name + ": no StageNode; it works at level 1");
        // Without a node nothing else here would set the level, isLock would stay false and no car
        // would be created.
        LevelUp(1);
    }
}

void DriveCarCounterController::Start() {
    // Two kinds times two looks prepares four keys, with the look number appended to the kind.
    for (const char* kind : {kCarKey, kVipCarKey})
        for (int look = 1; look <= kCarLooks; ++look)
            engine::ObjectPool::Instance().Prepare(std::string(kind) + std::to_string(look));
    // Base prices must be in place before DrawOrder below, which fixes currentCost. The delayed
    // GetLevel runs LevelUp afterwards, so from level 2 the level's prices replace these.
    if (ValueTemplate* values = ValueTemplate::instance.get()) {
        cost = values->carBasePrice;
        specialCost = values->vipCarBasePrice;
    }
    Invoke("GetLevel", kBadgeDelay, [this] { GetLevel(); });
    Show(maxIcon, false);
    Show(wantToEat, false);
    DrawOrder(false);
}

void DriveCarCounterController::OnDestroy() {
    sellPackageStack.Clear();
    currentPackageCount = 0;
    Presence<IDriveThruWindow>::Clear(this);
    if (Instance.get() == this) Instance.Reset();
}

void DriveCarCounterController::GetLevel() {
    if (stageNode) LevelUp(stageNode->currentLevel);
}

// Level 1 opens the lane; level 2 and above also put the worker in place. With isNoWorker false
// the trigger callbacks no longer touch isSelling, so selling stays on for good. A value below 1
// changes no state and just schedules the badges.
void DriveCarCounterController::LevelUp(int i) {
    if (i >= 1) {
        level = i;
        isLock = true;
    }
    if (i >= 2) {
        if (i == 2) {
            if (workerEffect) workerEffect->Play();
        } else if (tableEffect) {
            tableEffect->Play();
        }
        isNoWorker = false;
        isSelling = true;
        Show(sellWorker, true);
        if (greenRing) greenRing->SetBool("On", true);
        if (ValueTemplate* values = ValueTemplate::instance.get()) {
            // Applies from the next DrawOrder on; the open order keeps the currentCost it was
            // drawn with.
            cost = values->CarPrice(i);
            specialCost = values->VipCarPrice(i);
        }
    }
    Invoke("ShowUpState", kBadgeDelay, [this] { ShowUpState(); });
}

void DriveCarCounterController::ShowUpState() {
    // At the top level, or without a node, there is no upgrade left to advertise.
    if (!stageNode || stageNode->currentLevel >= stageNode->maxLevel) return;
    SetState* badges = setState.get();
    if (!badges) return;
    if (level == 1) {
        badges->ResetUpStete(0, UpStateType::Worker);
    } else {
        badges->ResetUpStete(0, UpStateType::Time);
        badges->ResetUpStete(1, UpStateType::Max);
    }
}

// Range excludes its upper bound here, hence the + 1. With needMaxPackageCount 3 a normal car
// orders 1 to 3 and a VIP 4 to 6; a VIP order of 5 at 58 costs 290. Both counters start at the
// full size.
void DriveCarCounterController::DrawOrder(bool vip) {
    int size = vip ? engine::Random::Range(kVipExtra + 1, needMaxPackageCount + kVipExtra + 1)
                   : engine::Random::Range(1, needMaxPackageCount + 1);
    currentCost = size * (vip ? specialCost : cost);
    tempCount = needPackageCount = size;
}

// ---------------------------------------------------------------- each physics step

void DriveCarCounterController::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    // The countdown stands still while the line is full and resumes when a place frees up. It
    // restarts even if CreatCar got no car from the pool, so the next try comes 3 s later.
    if (isLock && CarsInLine() < maxCarNum) {
        if (time > 0.f) time -= dt;
        if (time <= 0.f) {
            CreatCar();
            time = kCarPeriod;
        }
    }
    if (carsCreated > 0 && CarsInLine() > 0 && canMove) MoveLine(dt);
    if (finishCarLine)
        for (int k = finishCarLine->childCount() - 1; k >= 0; --k)
            FinishCarMove(finishCarLine->GetChild(k)->gameObject());
    // Runs after MoveLine, so an order whose car has just left can be closed in the same step.
    Selling();
    if (currentPackageCount < maxPackageCount) Show(maxIcon, false);
    else Show(maxIcon, true);
}

void DriveCarCounterController::MoveLine(float dt) {
    engine::Transform* line = carsLine.get();
    const float step = kCarSpeed * dt;
    for (int k = 0; k < line->childCount(); ++k) {
        engine::Transform* t = line->GetChild(k);
        if (k == 0) {
            Forward(t, step);
            if (carIsWait) CarIsWait(t->gameObject());
            // The head has also been reparented by now, so the remaining indices have shifted by
            // one and the loop must not go on.
            if (!canMove) return;  // the head has just driven off: the line waits for the next order
            continue;
        }
        engine::Transform* ahead = line->GetChild(k - 1);
        // Front to back, so the car ahead has already moved. Behind a standing car, a gap of 4.1
        // with a step of 0.2 closes to 3.9, and the follower then stops.
        if (engine::Distance(t->position(), ahead->position()) > maxCarDistance) Forward(t, step);
    }
}

void DriveCarCounterController::FinishCarMove(engine::GameObject* leaving) {
    if (leaving) Forward(leaving->transform(), kCarSpeed * engine::Time::fixedDeltaTime());
}

void DriveCarCounterController::CreatCar() {
    bool vip = false;
    // totalCarNum still holds the number of cars before this one, so 4 means the fifth. Later cars
    // draw from 1 to 25 and are VIP on 25.
    if (totalCarNum == kFirstVip) vip = true;
    else if (totalCarNum > kFirstVip) vip = engine::Random::Range(1, kVipOdds + 1) == kVipOdds;
    std::string key = std::string(vip ? kVipCarKey : kCarKey) + std::to_string(engine::Random::Range(1, kCarLooks + 1));
    engine::GameObject* go = engine::ObjectPool::Instance().GetObj(key);
    if (!go) return;  // the pool has said why
    // A new child goes to the end of the list, which makes it last in the queue.
    go->transform()->SetParent(carsLine.get());
    if (carCreatPos) go->transform()->SetPositionAndRotation(carCreatPos->position(), carCreatPos->rotation());
    car.Reset(go);
    // Must come before the increment below, or the comparison would match the car before the first
    // VIP.
    if (totalCarNum == kFirstVip)
        if (ICameraShowcase* guide = Presence<ICameraShowcase>::Get()) guide->MoveCameraSoon(go);
    totalCarNum += 1;
    carsCreated += 1;
    Prefs::SetTotalCarNum(totalCarNum);
}

void DriveCarCounterController::CarIsWait(engine::GameObject* head) {
    if (tempCount > 0) {
        isNeed = true;
        // MoveLine has already pushed the head forward in this step; putting it back on the stop
        // keeps it in place while it waits.
        if (carStopPos) head->transform()->SetPosition(carStopPos->position());
        Show(wantToEat, true);
    } else if (canMove) {
        // Stops the line until CloseOrder has drawn the next order. Without it the next car would
        // come forward with tempCount still at zero and leave unserved.
        canMove = false;
        carIsWait = false;
        if (Prefs::Sound() == 0)
            if (auto* horn = head->GetComponentInChildren<engine::AudioSource>()) horn->Play();
        finishCar.Reset(head);
        head->transform()->SetParent(finishCarLine.get());
        Show(wantToEat, false);
        // With needPackageCount at zero, this is what lets Selling call CloseOrder.
        isNeed = false;
        carsServed += 1;
    }
    if (textNum) textNum->text = std::to_string(tempCount);
}

// ---------------------------------------------------------------- selling

engine::Animator* DriveCarCounterController::ServerAnimator() const {
    // Whoever serves is animated: the window worker once there is one, the player before that.
    if (!isNoWorker) return animSellWorker.get();
    PlayerController* player = PlayerController::instance.get();
    return player ? player->anim.get() : nullptr;
}

void DriveCarCounterController::PlayerWork(bool on) const {
    if (PlayerController* player = PlayerController::instance.get())
        if (player->anim) player->anim->SetBool("Work", on);
}

void DriveCarCounterController::Selling() {
    if (!isSelling) return;
    if (isNeed && !sellPackageStack.Empty() && needPackageCount > 0 && CarsInLine() > 0) {
        // The gate is open at exactly 0, so its countdown has to end on 0.f and not merely near
        // it.
        if (coolDownSell == 0.f) {
            StartCoroutine(CountDownGate(&coolDownSell, kSellGate));
            engine::GameObject* package = sellPackageStack.Pop();
            currentPackageCount -= 1;
            if (engine::Animator* server = ServerAnimator()) server->SetBool("Work", true);
            // Taken now, while the head is still the buyer.
            engine::Vector3 target = carsLine->GetChild(0)->position();
            StartCoroutine(CarRoutine(engine::Ref<engine::GameObject>(package), target));
            // Lowered at once so that packages in flight are not handed out twice. For an order of
            // 2, packages leave at 0 s and about 1.5 s; the second lands at about 2 s, and only
            // then is tempCount zero.
            needPackageCount -= 1;
        }
    } else if (!isNoWorker && animSellWorker) {
        animSellWorker->SetBool("Work", false);
        animSellWorker->SetBool("Run", false);
    }
    // needPackageCount reaches zero while the last package is still flying; isNeed holds the order
    // open until the car drives off.
    if (!isNeed && needPackageCount == 0) CloseOrder();
}

void DriveCarCounterController::CloseOrder() {
    if (!isPaid) {
        isPaid = true;
        if (moneyArea) moneyArea->GenerateMoney(currentCost);
    }
    // Selling comes back here each step while the line is empty and selling is on. isPaid stays
    // true meanwhile, so the money is paid once.
    if (CarsInLine() == 0) return;  // the next order opens when a car is there
    engine::GameObject* head = carsLine->GetChild(0)->gameObject();
    // The served car has left carsLine, so child 0 is the next customer and its tag sets the kind
    // of order.
    DrawOrder(head->CompareTag(Tags::VIPCar));
    isPaid = false;
    canMove = true;
}

engine::Routine DriveCarCounterController::CarRoutine(engine::Ref<engine::GameObject> package, engine::Vector3 target) {
    if (package) engine::DOJump(package->transform(), target, kCarJump, 1, kCarFlight);
    co_await engine::Wait(kCarFlight);
    if (isNoWorker) PlayerWork(false);
    // Counts down even if the package is gone, since otherwise the car would wait for it forever.
    tempCount -= 1;
    if (package) world().Destroy(package.get());
}

// ---------------------------------------------------------------- the shelf and the player

void DriveCarCounterController::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(Tags::Player) && greenRing) greenRing->SetBool("On", true);
}

void DriveCarCounterController::OnTriggerStay(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    const bool player = go->CompareTag(Tags::Player);
    if (coolDown == 0.f && (player || go->CompareTag(Tags::Worker))) {
        CarryItemCtrl* carry = CarrierOf(go);
        IStaffMember* staff = carry && !player ? carry->Staff() : nullptr;
        // The player may always stock the shelf; a worker must also have a staff member that can
        // carry.
        if (carry && (player || (staff && staff->CanCarry()))) Shelve(*carry);
    }
    if (!player || !isNoWorker) return;
    engine::Vector2 stick = engine::Joystick::Direction();
    // A stick length below 0.00001 counts as standing still. Moving pauses the sale without
    // leaving the trigger.
    if (glm::dot(stick, stick) < 1e-10f && level > 0) {
        isSelling = true;
        if (engine::Transform* face = lookAtPos.get()) {
            engine::Transform* me = other.transform();
            // Covers a fraction of the remaining angle per step: 5 * 0.02 = 0.1 at a fixed step of
            // 0.02 s, so the turn eases out.
            me->SetRotation(glm::slerp(me->rotation(), face->rotation(), rotationSpeed * engine::Time::fixedDeltaTime()));
        }
    } else {
        isSelling = false;
    }
}

void DriveCarCounterController::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag(Tags::Player)) return;
    // With a worker in place the sale and the ring carry on when the player leaves.
    if (isNoWorker) {
        isSelling = false;
        if (greenRing) greenRing->SetBool("On", false);
    }
    PlayerWork(false);
}

void DriveCarCounterController::Shelve(CarryItemCtrl& carry) {
    if (carry.itemType != ItemType::Package || carry.carry.Empty()) return;
    if (currentPackageCount >= maxPackageCount) {
        Show(maxIcon, true);
        return;
    }
    engine::GameObject* package = carry.Pop();
    if (!package) return;
    // Started once a package has really been taken, so a failed attempt does not block the next
    // one.
    StartCoroutine(CountDownGate(&coolDown, kShelfGate));
    sellPackage.Reset(package);
    StartCoroutine(ShelfRoutine(engine::Ref<engine::GameObject>(package)));
}

engine::Routine DriveCarCounterController::ShelfRoutine(engine::Ref<engine::GameObject> package) {
    if (!package) co_return;
    sellPackageStack.Push(package.get());
    package->transform()->SetParent(sellPackagePos ? sellPackagePos.get() : transform());
    // The old count gives the height: the third package has n = 2 and lands at 0.9. Stack and
    // count both change before the wait, so a package can be sold while still hopping onto the
    // shelf.
    int n = currentPackageCount;
    currentPackageCount += 1;
    engine::DOComplete(package->transform());
    engine::DOLocalJump(package->transform(), {0.f, kShelfStep * static_cast<float>(n), 0.f}, kShelfJump, 1,
                        kShelfFlight);
    co_await engine::Wait(kShelfFlight);
    // It may have been sold and destroyed during the wait, hence the second check.
    if (package) package->transform()->SetRotation(transform()->rotation());
}

}  // namespace game
