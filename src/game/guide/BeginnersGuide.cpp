/*
 * Leads a new player through a fixed list of steps with a caption, an arrow over the current
 * target and a second arrow at the player that points there. While isStart is set, Update first
 * picks the step that fits the stations already unlocked; after that ShowGuide tests the current
 * step's condition on each frame and Finish moves on. The index selects both the step and its
 * target in `tables`, and lockTableNum holds the purchases already accounted for. Camera visits,
 * showcases and the door cinematic also run here and share rig_, which holds the player and gives
 * control back.
 */
#include "game/guide/BeginnersGuide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/dining/CounterController.h"
#include "game/drivethru/DriveCarCounterController.h"
#include "game/drivethru/PackageTableController.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/ItemType.h"
#include "game/stations/StageManager.h"
#include "game/stations/StageNode.h"
#include "game/state/Prefs.h"
#include "game/ui/UiLinks.h"
#include "game/ui/UpgradeTriggers.h"

namespace game {

namespace {

constexpr float kVisitOut = 1.5f;   // camera to the target
constexpr float kVisitBack = 1.3f;  // camera back to the player
// Seconds the camera follows a showcased object before it is released.
constexpr float kShowcase = 1.5f;

// These reaches are distances between the player and the step's target, compared with `<`.
constexpr float kCleanReach = 1.2f;  // at the dirty table
constexpr float kTrashReach = 1.8f;  // at the trash box
constexpr float kSellSpot = 0.6f;    // on the selling spot

// A missing panel counts as closed, so a step that waits for it to close is not held up for ever.
bool PanelOpen(const engine::GameObject* panel) { return panel && panel->activeInHierarchy(); }

}  // namespace

// The 19 steps, by index. Steps 4 and 15 share their caption; 5 and 18 differ only in the
// full stop.
const std::array<BeginnersGuide::Step, BeginnersGuide::kSteps>& BeginnersGuide::Steps() {
    using G = BeginnersGuide;
    // A row holds the caption, words for the target, the condition that ends the step, an optional
    // action while it waits, and the flags Finish acts on. A row's position must match its target
    // in `tables`, and WhereToStart counts on the order of the rows, so adding or moving one means
    // changing both.
    static const std::array<Step, kSteps> steps = {{
        {"Creat the gate", "the gate's pad", &G::GateBought, nullptr, kDoorCinematic},
        {"Create a table", "the first table's pad", &G::Unlocked, nullptr, kCountUnlock | kVisit},
        {"Create pizza machine!", "the first machine's pad", &G::Unlocked, nullptr, kCountUnlock | kVisit},
        {"Create a counter", "the counter's pad", &G::Unlocked, nullptr, kFirstCustomer | kBoostPads | kCountUnlock},
        {"Pick up pizza!", "the first machine", &G::CarriesFood, nullptr, kNext},
        {"Put it on the counter", "the counter's food place", &G::FoodOnCounter, nullptr, kNext},
        {"Sell pizza!", "the selling spot", &G::TableHasTrash, &G::ClearTheSellingSpot, kShowArrow},
        {"Clean the table", "the first table", &G::AtTheDirtyTable, nullptr, kNext},
        {"Throw away the garbage.", "the trash box", &G::AtTheTrashBox, nullptr, kVisit},
        {"Hire a Cashiers", "the counter's upgrade pad", &G::CashierHired, nullptr, kVisit},
        {"Create a table!", "the second table's pad", &G::Unlocked, nullptr, kCountUnlock | kVisit},
        {"Open a HR Office!", "the staff office's pad", &G::StaffPanelClosed, &G::WaitForStaffPanel,
         kCountUnlock | kShowArrow | kVisit},
        {"Open a Upgrade Office!", "the player office's pad", &G::PlayerPanelClosed, &G::WaitForPlayerPanel,
         kCountUnlock | kShowArrow | kVisit},
        {"Create a Drive-Thru!", "the drive-thru's pad", &G::Unlocked, nullptr, kCountUnlock | kVisit},
        {"Create a package table!", "the packing table's pad", &G::Unlocked, nullptr, kCountUnlock},
        {"Pick up pizza!", "the first machine", &G::CarriesFood, nullptr, kNext},
        {"Put it on the package table!", "the packing table's intake", &G::FoodPacked, &G::GiveWayToPacking,
         kShowArrow},
        {"Pick up pizza package!", "the packing table's pick-up", &G::CarriesPackage, nullptr, kNext},
        {"Put it on the counter.", "the drive-thru window", &G::PackageAtWindow, nullptr, kNext},
    }};
    return steps;
}

// Built from Steps on the first call and kept, so the list follows the step table without a second
// copy to maintain.
const std::vector<std::string>& BeginnersGuide::Captions() {
    static const std::vector<std::string> captions = [] {
        std::vector<std::string> c;
        for (const Step& s : Steps()) c.emplace_back(s.caption);
        return c;
    }();
    return captions;
}

void BeginnersGuide::Describe(engine::Describer& d) {
    d("cameraFollow", cameraFollow)("cam", cam)("player", player)("speed", speed)("maxDistance", maxDistance)("tables",
                                                                                                              tables)
        .State("index", index)
        .State("lockTableNum", lockTableNum)("uiManager", uiManager)
        .State("isStart", isStart)
        .State("isLockDoor", isLockDoor)
        .State("stopCarryItem", stopCarryItem)
        .State("camStartPos", camStartPos)("camEndPos", camEndPos)
        .State("camStartRotate", camStartRotate)("camEndRotate", camEndRotate)("doorRibbon", doorRibbon)(
            "ribbon", ribbon)("lookAtTarget", lookAtTarget);
}

void BeginnersGuide::Awake() {
    instance = this;
    stopCarryItem = false;
}

// The guide offers its camera routines only while it can run them: a hidden guide (its
// steps are over, CanEnable) leaves the callers to go on without the camera.
void BeginnersGuide::OnEnable() {
    Presence<IGuideHold>::Set(this);
    Presence<ICameraShowcase>::Set(this);
    Presence<ICameraTour>::Set(this);
}

void BeginnersGuide::OnDisable() {
    Presence<IGuideHold>::Clear(this);
    Presence<ICameraShowcase>::Clear(this);
    Presence<ICameraTour>::Clear(this);
}

// Withdraws the three interfaces here as well, without relying on a disable having come first.
void BeginnersGuide::OnDestroy() {
    if (instance.get() == this) instance.Reset();
    OnDisable();
}

void BeginnersGuide::Start() {
    if (!uiManager) uiManager = UIManager::instance.get();
    if (uiManager) text = uiManager->guideText.get();
    auto& pool = engine::ObjectPool::Instance();
    // An arrow that is already set is kept; only a missing one comes from the pool.
    if (!tableArrow) tableArrow = pool.GetObj(kTableArrowPath);
    if (!playerArrow) playerArrow = pool.GetObj(kPlayerArrowPath);
    if (playerArrow) playerArrow->SetActive(false);
    lockTableNum = uiManager ? uiManager->lockNumber : 0;
}

void BeginnersGuide::Update() {
    // The count is read afresh and not taken over from Start, because both the starting step and
    // Unlocked depend on it.
    if (isStart) {
        lockTableNum = uiManager ? uiManager->lockNumber : 0;
        WhereToStart();
        isStart = false;
    }
    ShowGuide();
}

// Steps 0 to 3 each buy a station, so with l stations the guide is at step l. Steps 4 to 9 add
// none, hence the + 6 beyond them: with 4 stations and the counter above level 1 it resumes at
// step 10, the second table; with 5 stations at step 11, with 8 at step 14. Four stations without
// the counter's upgrade lead back to step 4.
void BeginnersGuide::WhereToStart() {
    const int l = lockTableNum;
    index = l;
    // Finish does this at the end of step 3; a game that resumes behind that step has to catch up
    // on it here.
    if (l > 3) UnlockBoostPads();
    CounterController* counter = CounterController::Instance.get();
    StageNode* counterNode = counter ? counter->GetStageNode() : nullptr;
    if (counterNode && counterNode->currentLevel > 1) index = l + 6;
    if (l >= 5) index = l + 6;
    // The ninth station is the packing table of step 14, so steps 15 to 18 are not replayed and
    // the guide counts as over.
    if (l > 8) {
        index = kSteps;
        HideAll();
    }
}

void BeginnersGuide::ShowGuide() {
    if (IsOver()) {
        HideAll();
        return;
    }
    // Switched on each frame before RunStep, so a step that wants the caption hidden must hide it
    // anew on every frame, as HideWhileOpen does.
    if (text) text->gameObject()->SetActive(true);
    RunStep();
    // RunStep may just have finished the last step; HideAll then follows on the next frame.
    if (IsOver()) return;
    if (engine::Transform* target = Target(index); target && tableArrow)
        tableArrow->transform()->SetPosition(target->position() + engine::Vector3{0.f, kArrowHeight, 0.f});
    UpdatePlayerArrow();
}

void BeginnersGuide::RunStep() {
    if (index < 0 || index >= kSteps) return;
    const Step& step = Steps()[static_cast<size_t>(index)];
    if (text) text->text = step.caption;
    // The waiting action runs before the condition is tested, so an arrow it hides in the step's
    // last frame is brought back by Finish through kShowArrow.
    if (step.whileWaiting) (this->*step.whileWaiting)();
    if ((this->*step.done)()) Finish(step.then);
}

void BeginnersGuide::Finish(unsigned then) {
    // The cinematic spans many frames, so index and lockTableNum stay as they are here and
    // RecoverMove raises them at its end.
    if (then & kDoorCinematic) {
        OpenTheDoor();
        return;
    }
    if (then & kFirstCustomer)
        if (CounterController* counter = CounterController::Instance.get()) counter->CreatefirstCustomer();
    if (then & kBoostPads) UnlockBoostPads();
    // Adds one instead of copying lockNumber, so that purchases made ahead still count: with
    // lockNumber 3 and lockTableNum 1 this step ends, and since 2 still differs from 3, the next
    // step that waits for a purchase ends too.
    if (then & kCountUnlock) lockTableNum += 1;
    // Raised before the visit, which therefore shows the target of the next step.
    index += 1;
    if (then & kShowArrow) ShowTableArrow(true);
    if (then & kVisit) MoveCamera(Target(index));
}

// --- the conditions of the steps --------------------------------------------------

// A station was bought since the last step that counted one.
bool BeginnersGuide::Unlocked() const { return uiManager && uiManager->lockNumber != lockTableNum; }

// OpenTheDoor sets isLockDoor. Without that test Unlocked would stay true until RecoverMove, and
// the cinematic would start again on every frame.
bool BeginnersGuide::GateBought() const { return Unlocked() && !isLockDoor; }

// Empty hands do not count, whatever itemType says.
bool BeginnersGuide::PlayerCarries(int type) const {
    const CarryItemCtrl* carry = player ? player->GetComponent<CarryItemCtrl>() : nullptr;
    return carry && carry->carryCount > 0 && static_cast<int>(carry->itemType) == type;
}

bool BeginnersGuide::CarriesFood() const { return PlayerCarries(static_cast<int>(ItemType::Burger)); }

bool BeginnersGuide::CarriesPackage() const { return PlayerCarries(static_cast<int>(ItemType::Package)); }

bool BeginnersGuide::FoodOnCounter() const {
    CounterController* counter = CounterController::Instance.get();
    // A single child is not enough: the step ends from the second one on.
    return counter && counter->burgerPos && counter->burgerPos->childCount() > 1;
}

bool BeginnersGuide::TableHasTrash() const {
    StageManager* stages = StageManager::instance.get();
    return stages && stages->GuideCleanTrash();
}

bool BeginnersGuide::AtTheDirtyTable() const { return DistanceTo(index) < kCleanReach; }

bool BeginnersGuide::AtTheTrashBox() const { return DistanceTo(index) < kTrashReach; }

// WhereToStart uses the same test to skip steps 4 to 9, so the two must stay alike.
bool BeginnersGuide::CashierHired() const {
    CounterController* counter = CounterController::Instance.get();
    StageNode* node = counter ? counter->GetStageNode() : nullptr;
    return node && node->currentLevel > 1;
}

// The purchase alone does not end the step: while the panel it opened is still up, the guide stays
// here and WaitForStaffPanel keeps its signs hidden.
bool BeginnersGuide::StaffPanelClosed() const { return Unlocked() && !PanelOpen(StaffPanel()); }

bool BeginnersGuide::PlayerPanelClosed() const { return Unlocked() && !PanelOpen(PlayerPanel()); }

bool BeginnersGuide::FoodPacked() const { return !PackageTableController::packageBurgerStack.Empty(); }

bool BeginnersGuide::PackageAtWindow() const {
    DriveCarCounterController* window = DriveCarCounterController::Instance.get();
    return window && !window->sellPackageStack.Empty();
}

// --- what the steps do while they wait --------------------------------------------

// Standing on the selling spot with a customer served: the arrow would cover them.
void BeginnersGuide::ClearTheSellingSpot() {
    CounterController* counter = CounterController::Instance.get();
    const bool waiting = counter && counter->isWaiting;
    // The arrow is hidden only while all three hold: the player is closer than 0.6, no table has
    // trash yet and the counter has someone waiting. Without a counter it stays shown.
    ShowTableArrow(!(DistanceTo(index) < kSellSpot && !TableHasTrash() && waiting));
}

void BeginnersGuide::WaitForStaffPanel() {
    // Until the station is bought the arrow keeps pointing at the pad, whatever the panel does.
    if (Unlocked()) HideWhileOpen(StaffPanel());
}

void BeginnersGuide::WaitForPlayerPanel() {
    if (Unlocked()) HideWhileOpen(PlayerPanel());
}

// The arrow gives way while food waits on the table to be packed.
void BeginnersGuide::GiveWayToPacking() { ShowTableArrow(PackageTableController::humBurgerStack.Empty()); }

// Bought while standing on the pad: nothing shows until the panel closes.
void BeginnersGuide::HideWhileOpen(const engine::GameObject* panel) {
    if (!PanelOpen(panel)) return;
    ShowTableArrow(false);
    if (playerArrow) playerArrow->SetActive(false);
    if (text) text->gameObject()->SetActive(false);
}

const engine::GameObject* BeginnersGuide::StaffPanel() {
    StaffUpgradeTrigger* pad = StaffUpgradeTrigger::Instance.get();
    return pad && pad->staffUpUI ? pad->staffUpUI->gameObject() : nullptr;
}

const engine::GameObject* BeginnersGuide::PlayerPanel() {
    PlayerUpgradeTrigger* pad = PlayerUpgradeTrigger::Instance.get();
    return pad && pad->playerUpUI ? pad->playerUpUI->gameObject() : nullptr;
}

void BeginnersGuide::OpenTheDoor() {
    isLockDoor = true;
    SwitchCaption(false);
    ShowTableArrow(false);
    if (ribbon) ribbon->SetActive(true);
    CameraMoveStart();  // the step moves on at the cinematic's end
}

// The caption's words and its backdrop go off together while the object stays shown.
void BeginnersGuide::SwitchCaption(bool on) {
    if (!text) return;
    // ShowGuide switches the caption's object on every frame, so hiding it for the whole cinematic
    // has to go through its graphics.
    for (auto& c : text->gameObject()->components())
        if (auto* graphic = dynamic_cast<engine::Graphic*>(c.get())) graphic->SetEnabled(on);
}

void BeginnersGuide::HideAll() {
    ShowTableArrow(false);
    if (playerArrow) playerArrow->SetActive(false);
    if (text) text->gameObject()->SetActive(false);
}

void BeginnersGuide::ShowTableArrow(bool show) {
    if (tableArrow) tableArrow->SetActive(show);
}

// A step outside `tables` gives null, which callers take as nothing to point at or visit.
engine::Transform* BeginnersGuide::Target(int step) const {
    if (step < 0 || step >= static_cast<int>(tables.size())) return nullptr;
    return tables[static_cast<size_t>(step)].get();
}

float BeginnersGuide::DistanceTo(int step) const {
    engine::Transform* target = Target(step);
    // Infinity makes every `<` test on the result fail, so a step that waits for the player to
    // come close cannot end by mistake when its target is missing.
    if (!target || !player) return std::numeric_limits<float>::infinity();
    return engine::Distance(player->transform()->position(), target->position());
}

void BeginnersGuide::UpdatePlayerArrow() {
    if (!playerArrow) return;
    engine::Transform* target = Target(index);
    const float d = DistanceTo(index);
    if (!target || d < maxDistance) {
        playerArrow->SetActive(false);
        return;
    }
    playerArrow->SetActive(true);
    engine::Transform* arrow = playerArrow->transform();
    arrow->SetPosition(player->transform()->position());
    engine::Vector3 toward = target->position() - arrow->position();
    // The height difference is dropped so that the arrow turns level with the ground.
    toward.y = 0.f;
    // A target straight above or below leaves no direction, and normalizing a zero vector would
    // give an unusable rotation.
    if (glm::length(toward) < 1e-4f) return;
    const engine::Quaternion goal = engine::LookRotation(glm::normalize(toward));
    // Clamped so that a long frame cannot turn past the goal: with a speed of 10 and a frame of
    // 0.2 s, the product 2 becomes 1 and the arrow faces the target at once.
    arrow->SetRotation(engine::Slerp(arrow->rotation(), goal, engine::Clamp01(speed * engine::Time::deltaTime())));
}

void BeginnersGuide::UnlockBoostPads() {
    if (IBoostPads* pads = Presence<IBoostPads>::Get()) pads->UnlockAdsArea();
}

void BeginnersGuide::CanEnable() {
    // Both numbers must be passed: 31 and 5 hide the guide, 31 and 4 do not.
    if (engine::PlayerPrefs::GetInt(PrefKeys::total) > 30 && engine::PlayerPrefs::GetInt(PrefKeys::totalCarNum) > 4)
        gameObject()->SetActive(false);
}

// --- camera routines ---------------------------------------------------------------

void BeginnersGuide::MoveCamera(engine::Transform* target) {
    // Nothing is held yet at this point, so a call without a target or on an inactive guide leaves
    // player and camera as they are.
    if (!target || !isActiveAndEnabled()) return;
    StartCoroutine(Visit(target, engine::Routine(), false));
}

// The routine runs at the target, between the two camera flights. When there is no target or the
// guide is inactive it is not awaited here, so a caller must not depend on its effects.
void BeginnersGuide::MoveCamera(engine::Transform* target, engine::Routine routine) {
    if (!target || !isActiveAndEnabled()) return;
    StartCoroutine(Visit(target, std::move(routine), true));
}

void BeginnersGuide::MoveCameraSoon(engine::GameObject* target) {
    if (!target || !isActiveAndEnabled()) return;
    StartCoroutine(Showcase(target));
}

// Hold and Release form a pair around the whole visit. It lasts 1.5 + 1.3 = 2.8 s, plus the time
// of the middle routine, during which the camera stays at the target.
engine::Routine BeginnersGuide::Visit(engine::Ref<engine::Transform> target, engine::Routine middle,
                                      bool withMiddle) {
    rig_.Hold(player.get(), stopCarryItem);
    // The follower loses its target before the tween starts; otherwise it would keep steering the
    // same transform back.
    if (cameraFollow) cameraFollow->camTarget.Reset();
    if (cameraFollow && target) engine::DOMove(cameraFollow->transform(), CameraRig::Frame(*cameraFollow, target->position()), kVisitOut);
    co_await engine::Wait(kVisitOut);
    if (withMiddle) co_await std::move(middle);
    // Framed on the place where the player is now, not where the visit began.
    if (cameraFollow && player)
        engine::DOMove(cameraFollow->transform(), CameraRig::Frame(*cameraFollow, player->transform()->position()), kVisitBack);
    co_await engine::Wait(kVisitBack);
    rig_.Release(player.get(), cameraFollow.get(), stopCarryItem);
}

engine::Routine BeginnersGuide::Showcase(engine::Ref<engine::GameObject> target) {
    rig_.Hold(player.get(), stopCarryItem);
    // Unlike Visit, this gives the target to the follower and uses no tween, so the camera keeps
    // to an object that moves.
    if (cameraFollow && target) cameraFollow->camTarget = target->transform();
    co_await engine::Wait(kShowcase);
    rig_.Release(player.get(), cameraFollow.get(), stopCarryItem);
}

// --- the door cinematic ------------------------------------------------------------

void BeginnersGuide::CameraMoveStart() {
    rig_.HoldPlayer(player.get());
    engine::Transform* camera = cam ? cam->transform() : nullptr;
    if (!camera) {
        StartDance();
        return;
    }
    // CameraMoveEnd moves the camera back to the start position, rotation and size named here.
    CameraRig::TakeCamera(cam, cameraFollow.get(), camStartPos, camStartRotate, camStartSize);
    CameraRig::Cut();
    auto seq = engine::DOTween::Sequence();
    seq->Append(CameraRig::Zoom(cam, 5.f, CameraRig::Swing(0.6f)));
    seq->Append(engine::DOLocalRotate(camera, camEndRotate, CameraRig::Swing(1.1f)));
    // The insert time repeats the zoom's length, so the move starts together with the rotation
    // appended after the zoom. Change the two values together.
    seq->Insert(CameraRig::Swing(0.6f), engine::DOMove(camera, camEndPos, CameraRig::Swing(1.1f)));
    CameraRig::Then(seq, this, "StartDance", 0.f, [this] { StartDance(); });
}

void BeginnersGuide::StartDance() {
    CameraRig::StartDance(player.get(), lookAtTarget.get(), doorRibbon.get());
    // The camera keeps its place for 4 s from here before the way back begins.
    Invoke("CameraMoveEnd", 4.f, [this] { CameraMoveEnd(); });
}

void BeginnersGuide::CameraMoveEnd() {
    engine::Transform* camera = cam ? cam->transform() : nullptr;
    if (!camera) {
        // The same 0.8 s that the camera's path passes to Then below.
        Invoke("RecoverMove", 0.8f, [this] { RecoverMove(); });
        return;
    }
    CameraRig::Cut();
    auto seq = engine::DOTween::Sequence();
    // All three tweens start at 0 and overlap; the zoom, given 0.6 against 1, is over before the
    // move and the rotation.
    seq->Insert(0.f, engine::DOLocalRotate(camera, camStartRotate, CameraRig::Swing(1.f)));
    seq->Insert(0.f, engine::DOMove(camera, camStartPos, CameraRig::Swing(1.f)));
    seq->Insert(0.f, CameraRig::Zoom(cam, camStartSize, CameraRig::Swing(0.6f)));
    CameraRig::Then(seq, this, "RecoverMove", 0.8f, [this] { RecoverMove(); });
}

// Does for the door step what Finish does for the others: it shows the arrow, raises index and
// lockTableNum by one and visits the next target, the first table's pad.
void BeginnersGuide::RecoverMove() {
    SwitchCaption(true);
    ShowTableArrow(true);
    if (ribbon) ribbon->SetActive(false);
    // While a visit or showcase still holds the rig, the follower is left to that routine's own
    // Release.
    if (cameraFollow && player && rig_.holds() == 0) cameraFollow->camTarget = player->transform();
    rig_.ReleasePlayer(player.get());
    index += 1;
    lockTableNum += 1;
    MoveCamera(Target(index));
}

}  // namespace game
