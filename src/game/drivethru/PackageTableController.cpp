/*
 * Turns waiting food into finished packages, one box at a time. Update drives it: it stops at a
 * full package pile and otherwise lets PackStep move one piece per quarter of produceCd from the
 * intake pile into the box. FoodLanded marks the box complete, and CompletePackage moves it onto
 * the pick-up pile, where PackagePick takes it. Until LevelUp brings the packer, this runs only
 * while the player stands in the trigger. The static counts and stacks are shared with
 * PackagePick, and a pile's count must change along with its stack.
 */
#include "game/drivethru/PackageTableController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "game/common/Tags.h"
#include "game/drivethru/Gate.h"
#include "game/player/PlayerController.h"
#include "game/stations/StageNode.h"

namespace game {

void PackageTableController::Describe(engine::Describer& d) {
    d.State("canPack", canPack)("produceCd", produceCd)("packWorker", packWorker)("animWorker", animWorker)(
        "maxBurger", maxBurger)("maxPackage", maxPackage)("bottomRound", bottomRound)("greenRing", greenRing)(
        "packingPos", packingPos)("foodPos", foodPos)("packagePos", packagePos)("burgerPos", burgerPos)(
        "levelUpEffect", levelUpEffect)("workerAppear", workerAppear)("setState", setState);
    // Running state, for the state dump.
    d.State("isPackOver", isPackOver)
        .State("isWorker", isWorker)
        .State("isPacking", isPacking)
        .State("level", level)
        .State("time", time)
        .State("coolDown", coolDown)
        .State("index", index);
}

// Each level needs 72 % of the time of the one before: level 1 gives 9.6 s, level 2 about 6.91 s,
// level 3 about 4.98 s. Level 0 comes out at 9.6 / 0.72, about 13.3 s.
float PackageTableController::ProduceCdOf(int level) {
    return 9.6f * std::pow(0.72f, static_cast<float>(level - 1));
}

// Calls SetActive only on a change, so Update can ask for a sign on every frame. A null ref is
// ignored.
void PackageTableController::Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// ---------------------------------------------------------------- set-up

void PackageTableController::Awake() {
    Instance = this;
    if (!animWorker && packWorker) animWorker.Reset(packWorker->GetComponentInChildren<engine::Animator>(true));
    if (!greenRing && bottomRound) greenRing.Reset(bottomRound->GetComponentInChildren<engine::Animator>(true));
    // The cap is class-wide and outlives the restaurant: a new table starts at its own.
    maxPackageCount = kFirstMaxPackage;
    engine::Transform* parent = transform()->parent();
    stageNode.Reset(parent ? parent->gameObject()->GetComponentInParent<StageNode>() : nullptr);
    if (stageNode) {
        stageNode->Set(this);
    } else {
        engine::Log::Warning("PackageTableController " + gameObject()->name + ": no StageNode above it; it works at level 1");
        // Level 1 brings the packer, so a table without a node still works by itself. ShowUpState
        // then shows no badges, because it needs the node.
        LevelUp(1);
    }
}

void PackageTableController::Start() {
    engine::ObjectPool::Instance().Prepare(kPackageKey);
    Show(maxPackage, false);
    Show(maxBurger, false);
    if (!PackageOnTable()) NewPackage();
    time = 0.f;
}

// The counts and stacks are static and outlive this object, so they are emptied together; a count
// left behind would make the next table pack from an empty stack.
void PackageTableController::OnDestroy() {
    index = 0;
    currentPackageCount = 0;
    currentBurgerCount = 0;
    humBurgerStack.Clear();
    packageBurgerStack.Clear();
    if (Instance.get() == this) Instance.Reset();
}

// Level 0 sets the speed but brings no packer. From level 1 on isWorker is set, which makes the
// trigger methods ignore the player. Level 3, for example, gives about 4.98 s per package and a
// cap of 15. A pile that was full under a smaller cap has room again, so Update resumes packing
// without further help.
void PackageTableController::LevelUp(int i) {
    level = i;
    produceCd = ProduceCdOf(level);
    if (level >= 2 && levelUpEffect) levelUpEffect->Play();
    if (level >= 1) {
        Show(packWorker, true);
        isWorker = true;
        if (workerAppear) workerAppear->Play();
        if (greenRing) greenRing->SetBool("On", true);
        maxPackageCount = MaxPackageOf(level);
    }
    Invoke("ShowUpState", kBadgeDelay, [this] { ShowUpState(); });
}

void PackageTableController::ShowUpState() {
    // The node's level is read after the delay, not when LevelUp ran. At maxLevel the badges are
    // left alone.
    if (!stageNode || stageNode->currentLevel >= stageNode->maxLevel) return;
    if (SetState* badges = setState.get()) {
        badges->ResetUpStete(0, UpStateType::Time);
        badges->ResetUpStete(1, UpStateType::Max);
    }
}

// ---------------------------------------------------------------- each frame

void PackageTableController::Update() {
    // Update only switches the signs on. The intake sign goes off in MoveFoodIntoPackage, the
    // package sign in CompletePackage or HideMaxPackage.
    if (BurgerFull()) Show(maxBurger, true);
    if (PackageFull()) Show(maxPackage, true);
    if (!isPacking && !isWorker) return;
    if (PackageFull()) {
        // `>=`: a pile above a lowered cap is full too, and the packer stops.
        StopPacker();
        return;
    }
    PackStep();
    // A complete box waits here until the 0.4 s gate started by the previous one is back at 0.
    if (isPackOver && !PackageFull() && coolDown == 0.f) CompletePackage();
}

engine::Animator* PackageTableController::PackerAnimator() const {
    if (isWorker) return animWorker.get();
    PlayerController* player = PlayerController::instance.get();
    return player ? player->anim.get() : nullptr;
}

// Touches only the packer's animator; the player's "Work" flag is cleared in OnTriggerExit.
void PackageTableController::StopPacker() {
    if (!isWorker || !animWorker) return;
    animWorker->SetBool("Work", false);
    animWorker->SetBool("Run", false);
}

// StackItem moves a finished box under another parent, so it is no longer found under packingPos
// and the next PackStep fetches a fresh one.
engine::GameObject* PackageTableController::PackageOnTable() const {
    engine::Transform* at = packingPos.get();
    if (!at) return packageItem.get();
    // packingPos keeps fixed parts of its own; a box is known by its pool name.
    for (int k = 0; k < at->childCount(); ++k) {
        engine::GameObject* child = at->GetChild(k)->gameObject();
        if (child->name == kPackageKey && !child->IsDestroying()) return child;
    }
    return nullptr;
}

void PackageTableController::NewPackage() {
    engine::GameObject* box = engine::ObjectPool::Instance().GetObj(kPackageKey);
    if (!box) return;  // the pool has said why; the next step tries again
    if (auto* anim = box->GetComponentInChildren<engine::Animator>()) anim->SetTrigger("IsAppear");
    engine::Transform* at = packingPos ? packingPos.get() : transform();
    box->transform()->SetParent(at, false);
    box->transform()->SetLocalPosition(engine::Vec3::zero);
    box->transform()->SetLocalRotation(engine::QuatIdentity());
    packageItem.Reset(box);
}

void PackageTableController::PackStep() {
    if (!PackageOnTable()) NewPackage();
    if (!isPackOver && currentBurgerCount > 0 && canPack) {
        if (engine::Animator* packer = PackerAnimator()) packer->SetBool("Work", true);
        // One piece leaves per quarter: at level 1 that is every 9.6 / 4 = 2.4 s.
        const float quarter = produceCd / 4.f;
        // The time stops growing once it reaches the quarter, so waiting on a full box earns one
        // piece in advance at most, not a burst.
        if (time < quarter) time += engine::Time::deltaTime();
        // A box never takes more than it has places for: between the last item's move and
        // the completion after its flight nothing moves.
        if (time >= quarter && index < static_cast<int>(foodPos.size())) {
            time = 0.f;
            MoveFoodIntoPackage();
        }
    } else {
        StopPacker();
    }
}

void PackageTableController::MoveFoodIntoPackage() {
    engine::GameObject* item = humBurgerStack.Pop();
    currentBurgerCount -= 1;
    if (currentBurgerCount < maxBurgerCount) {
        Show(maxBurger, false);
    }
    engine::GameObject* box = packageItem.get();
    if (!item || !box) return;
    burger.Reset(item);
    item->transform()->SetParent(box->transform());
    // Finishes the intake jump if the piece is still in the air, so that two tweens do not drive
    // it at once.
    engine::DOComplete(item->transform());
    engine::Transform* place = foodPos[static_cast<size_t>(index)].get();
    engine::Vector3 to = place ? place->position() : box->transform()->position();
    engine::DOJump(item->transform(), to, kFoodJump, 1, kFoodFlight);
    // Raised at take-off, not on landing, so the next piece gets its own place and PackStep sees
    // that the box is full while the last piece still flies.
    index += 1;
    StartCoroutine(FoodLanded(engine::Ref<engine::GameObject>(item), engine::Ref<engine::GameObject>(box)));
}

engine::Routine PackageTableController::FoodLanded(engine::Ref<engine::GameObject> item,
                                                    engine::Ref<engine::GameObject> box) {
    co_await engine::Wait(kFoodFlight);
    // At level 1 a piece leaves every 2.4 s and flies for 0.5 s, so with four places the landings
    // find index at 1, 2, 3 and 4, and only the last completes the box. Setting index to 0 frees
    // the places for the next box, while isPackOver keeps PackStep from moving food until this one
    // has left.
    if (index == static_cast<int>(foodPos.size())) {
        index = 0;
        isPackOver = true;
        packageOver = box;
    }
    if (item) item->transform()->SetRotation(transform()->rotation());
}

void PackageTableController::CompletePackage() {
    Show(maxPackage, false);
    if (engine::GameObject* done = packageOver.get())
        if (auto* anim = done->GetComponentInChildren<engine::Animator>()) anim->SetTrigger("IsComplete");
    StartCoroutine(CountDownGate(&coolDown, kCompleteGate));
    // The count is passed on before it is raised: with two packages waiting, the new one goes to
    // 0.45 x 2 = 0.9 above the base.
    if (engine::GameObject* box = packageItem.get())
        StackItem(box, packagePos ? packagePos.get() : transform(), currentPackageCount, packageBurgerStack,
                  ItemType::Package);
    currentPackageCount += 1;
    isPackOver = false;
}

// Only pushes the item; the caller keeps the count that belongs to `stack`.
void PackageTableController::StackItem(engine::GameObject* item, engine::Transform* base, int n, ItemStack& stack,
                                       ItemType kind) {
    distance = kind == ItemType::Package ? kPackageDistance : kBurgerDistance;
    stack.Push(item);
    item->transform()->SetParent(base);
    engine::DOLocalJump(item->transform(), {0.f, distance * static_cast<float>(n), 0.f}, kStackJump, 1, kStackFlight);
    StartCoroutine(TakeRotation(engine::Ref<engine::GameObject>(item), kStackFlight));
}

engine::Routine PackageTableController::TakeRotation(engine::Ref<engine::GameObject> item, float delay) {
    co_await engine::Wait(delay);
    if (item) item->transform()->SetRotation(transform()->rotation());
}

// The caller must lower currentPackageCount first: with a cap of 5, a count of 4 hides the sign
// and 5 leaves it on.
void PackageTableController::HideMaxPackage() {
    if (currentPackageCount < maxPackageCount) Show(maxPackage, false);
}

// ---------------------------------------------------------------- the player packing

void PackageTableController::OnTriggerEnter(engine::Collider& other) {
    // With a packer at work the ring stays as LevelUp set it, whoever walks in.
    if (isWorker || !other.CompareTag(Tags::Player)) return;
    if (greenRing) greenRing->SetBool("On", true);
}

void PackageTableController::OnTriggerStay(engine::Collider& other) {
    if (isWorker || !other.CompareTag(Tags::Player)) return;
    isPacking = true;
}

// Leaving pauses the box and does not reset it: index and time are kept, so the player goes on
// with the same piece on return.
void PackageTableController::OnTriggerExit(engine::Collider& other) {
    if (isWorker || !other.CompareTag(Tags::Player)) return;
    isPacking = false;
    if (PlayerController* player = PlayerController::instance.get())
        if (player->anim) player->anim->SetBool("Work", false);
    if (greenRing) greenRing->SetBool("On", false);
}

}  // namespace game
