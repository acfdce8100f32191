/*
 * Runs a machine's cycle: a repeating Produce puts pooled items on burgerStack and raises Count,
 * and OnTriggerStay hands them to a carrier and lets Taken lower Count again. LevelUp sets the
 * period and capacity and restarts the production timer, so nothing is produced before it has run.
 * Count, coolDown and fullShown_ tie the two sides together: a full pile halts the working
 * effects, and the next item taken brings them back.
 */
#include "game/kitchen/FoodMachine.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "game/common/Tags.h"
#include "game/kitchen/KitchenLinks.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/PlayerLinks.h"
#include "game/state/StateLinks.h"
#include "game/state/Prefs.h"
#include "game/stations/StageNode.h"

namespace game {

namespace {

// The carry stack of whoever owns the collider (the collider may sit below the carrier).
CarryItemCtrl* CarrierOf(engine::GameObject* go) {
    if (CarryItemCtrl* c = go->GetComponentInParent<CarryItemCtrl>()) return c;
    return go->GetComponentInChildren<CarryItemCtrl>();
}

// A working machine hums while the sound is on: from the moment it starts working, and again
// within a production step of the player turning the sound back on.
void KeepWorkingSound(engine::AudioSource* source) {
    // Sound() == 0 means the sound is on. The isPlaying test lets Produce call this at each step
    // without restarting the hum.
    if (source && Prefs::Sound() == 0 && !source->isPlaying()) source->Play();
}

}  // namespace

// Level 1 gives 2 s, level 2 gives 1.5 s and level 3 gives 1.125 s.
float FoodMachine::TimeOfLevel(int level) { return 2.f * std::pow(0.75f, static_cast<float>(level - 1)); }

int FoodMachine::MaxCountOfLevel(int level) { return 6 * level + 2; }

void FoodMachine::Awake() {
    engine::ObjectPool::Instance().Prepare(kind_.poolKey);
    // RaiseFullSign moves the sign later, so its scene place must be kept before the first
    // ShowFull(true).
    if (max) fullSignPlace_ = max->transform()->localPosition();
    engine::Transform* parent = transform()->parent();
    stageNode.Reset(parent ? parent->gameObject()->GetComponentInParent<StageNode>() : nullptr);
    if (stageNode) {
        stageNode->Set(this);
    } else {
        engine::Log::Warning(TypeName() + " " + gameObject()->name + ": no StageNode above it; it works at level " +
                             std::to_string(level));
        // With no node to attach to, the machine levels itself, which also starts its production
        // timer.
        LevelUp(level);
    }
}

void FoodMachine::Start() {
    InvokeRepeating("SetWork", kOfferPeriod, kOfferPeriod, [this] { SetWork(); });
    if (!fullShown_) KeepWorkingSound(fireSource.get());  // the level set while waking could not start it
}

// The items already on the pile stay. A pile full at level 1 with 8 items has room again at level
// 2, where the capacity is 14, so the full sign goes and the effects restart.
void FoodMachine::LevelUp(int i) {
    level = i;
    if (level > 1 && levelUpEffect) levelUpEffect->Play();
    time = TimeOfLevel(level);
    MaxCount = MaxCountOfLevel(level);
    ShowFull(false);
    if (animator) animator->SetBool("On", true);
    if (fire) fire->SetActive(true);
    KeepWorkingSound(fireSource.get());
    // The running timer still has the old period, so it is cancelled before one with the new
    // period starts.
    CancelInvoke("Produce");
    InvokeRepeating("Produce", time, time, [this] { Produce(); });
    AfterLevelUp();
}

void FoodMachine::Produce() {
    // The timer keeps ticking over a full pile, so production resumes at the first tick after an
    // item is taken.
    if (Count >= MaxCount) return;
    KeepWorkingSound(fireSource.get());
    engine::GameObject* item = engine::ObjectPool::Instance().GetObj(kind_.poolKey);
    if (!item) return;  // the pool already said why
    burger.Reset(item);
    // Push must run before Count rises: Place takes Count as the new item's index, 0 for the
    // first. `burger` is set earlier because the full sign is raised over it.
    Push(item);
    Count += 1;
    if (Count == MaxCount) {
        ShowFull(true);
        if (animator) animator->SetBool("On", false);
        if (fireSource) fireSource->Stop();
        if (fire) fire->SetActive(false);
    }
}

void FoodMachine::Push(engine::GameObject* item) {
    burgerStack.Push(item);
    Place(item, Count);
}

void FoodMachine::SetWork() {
    if (IStaffRegistry* staff = Presence<IStaffRegistry>::Get()) staff->AddAITarget(aiTarget.get());
}

engine::Routine FoodMachine::CoolDown() {
    coolDown = kCoolDown;
    while (coolDown > 0.f) {
        co_await engine::NextFrame();
        coolDown -= engine::Time::deltaTime();
    }
    // The gate compares with exactly 0, and the last frame usually overshoots: at 0.02 s a frame,
    // 0.05 falls to about -0.01 after three frames.
    coolDown = 0.f;
}

void FoodMachine::OnTriggerStay(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    if (go->CompareTag(Tags::Player) && coolDown == 0.f && Count > 0) {
        IGuideHold* guide = kind_.guideHoldsPlayer ? Presence<IGuideHold>::Get() : nullptr;
        CarryItemCtrl* carry = CarrierOf(go);
        // Carry comes last in the condition, so while the guide holds the player no item is handed
        // over.
        if (!(guide && guide->StopCarryItem()) && carry && carry->Carry(ItemType::Burger, burgerStack)) Taken();
    }
    if (go->CompareTag(Tags::Worker) && coolDown == 0.f && Count > 0) {
        CarryItemCtrl* carry = CarrierOf(go);
        IStaffMember* staff = carry ? carry->Staff() : nullptr;
        if (!staff || !staff->CanCarry()) return;
        if (carry->Carry(ItemType::Burger, burgerStack)) Taken();
        // Checked even when Carry has just refused, so a staff member who is already full is sent
        // on too.
        if (carry->carryCount == carry->MaxCount) SendOn(go, *carry);
    }
}

void FoodMachine::Taken() {
    StartCoroutine(CoolDown());
    Count -= 1;
    OnTaken();
    if (fullShown_) {
        ShowFull(false);
        if (animator) animator->SetBool("On", true);
        if (fireSource && Prefs::Sound() == 0) fireSource->Play();
        if (fire) fire->SetActive(true);
    }
}

void FoodMachine::SendOn(engine::GameObject* /*staffObject*/, CarryItemCtrl& carry) {
    IStaffMember* staff = carry.Staff();
    int pick = engine::Random::Range(0, 2);
    IWorkPoint* intake = Presence<IPackageIntake>::Get();
    // The counter is taken on pick 0 or when no intake is present. Any other pick goes to the
    // intake.
    IWorkPoint* point = (pick == 0 || !intake) ? Presence<ICounterPoint>::Get() : intake;
    if (!point || !staff) return;  // no counter yet: the staff member waits here
    staff->SetNav(point->AiTarget());
}

void FoodMachine::ShowFull(bool full) {
    fullShown_ = full;
    if (!max) return;
    if (full) RaiseFullSign();
    max->SetActive(full);
}

void FoodMachine::RaiseFullSign() {
    engine::Transform* sign = max->transform();
    engine::Transform* parent = sign->parent();
    // The kept place is local to the sign's parent, while the top item's position is in world
    // space, so it is converted before the heights are compared.
    const engine::Vector3 place = parent ? parent->TransformPoint(fullSignPlace_) : fullSignPlace_;
    engine::GameObject* top = burger.get();
    const engine::Vector3 over = top ? top->transform()->position() + engine::Vector3{0.f, kFullSignGap, 0.f} : place;
    // With the sign's place at height 2, a top item at 1.8 lifts the sign to 2.5, while one at 1
    // leaves it at 2.
    sign->SetPosition(over.y > place.y ? over : place);
}

void FoodMachine::Describe(engine::Describer& d) {
    d.State("level", level)("time", time)("MaxCount", MaxCount)("max", max)("animator", animator)("fire", fire)(
        "fireSource", fireSource)("aiTarget", aiTarget)("levelUpEffect", levelUpEffect);
    d.State("Count", Count).State("coolDown", coolDown);  // running state, for the state dump
}

// Integer halving gives both items of a pair the same height: with a step of 0.3, items 0 and 1
// lie at 0, items 2 and 3 at 0.3. OnTaken flips isLeft back, so the next item goes to the column
// the last one went to.
void ColumnMachine::Place(engine::GameObject* item, int n) {
    engine::Transform* column = isLeft ? leftPos.get() : rightPos.get();
    item->transform()->SetParent(column, false);
    item->transform()->SetLocalPosition({0.f, static_cast<float>(n / 2) * kind().heightStep, 0.f});
    item->transform()->SetLocalRotation(engine::QuatIdentity());
    isLeft = !isLeft;
}

void ColumnMachine::Describe(engine::Describer& d) {
    FoodMachine::Describe(d);
    d("leftPos", leftPos)("rightPos", rightPos).State("isLeft", isLeft);
}

}  // namespace game
