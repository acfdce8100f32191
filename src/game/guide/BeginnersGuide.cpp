/*
 * Runs the tutorial as a state machine on `index`: every Update goes through ShowGuide to RunStep,
 * which tests the current step's condition and moves on when it holds. Steps that wait for a
 * building compare the HUD's lockNumber with the guide's own lockTableNum, so each of them must
 * raise lockTableNum by one as it ends. Step 0 ends differently, through a chain of tweens and
 * timed calls that finishes in RecoverMove. Visits, showcases and that chain share rig_, whose
 * counts decide when the player may walk and who has the camera.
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

// Both the length of the tween and the wait that follows it, so the routine goes on just as the
// camera arrives.
constexpr float kVisitOut = 1.5f;   // camera to the target
constexpr float kVisitBack = 1.3f;  // camera back to the player
constexpr float kShowcase = 1.5f;

// The three reaches are compared with DistanceTo, a straight-line distance that includes height.
constexpr float kCleanReach = 1.2f;  // step 7: at the dirty table
constexpr float kTrashReach = 1.8f;  // step 8: at the trash box
constexpr float kSellSpot = 0.6f;    // step 6: on the selling spot

// A missing panel counts as closed, so a step waiting for it goes on instead of hanging.
bool PanelOpen(const engine::GameObject* panel) { return panel && panel->activeInHierarchy(); }

}  // namespace

// The order is a contract: entry n belongs to case n in RunStep and to tables[n]. A step added or
// moved in one place must be changed in all three, and in the index arithmetic of WhereToStart.
const std::vector<std::string>& BeginnersGuide::Captions() {
    static const std::vector<std::string> captions = {
        "Creat the gate",
        "Create a table",
        "Create pizza machine!",
        "Create a counter",
        "Pick up pizza!",
        "Put it on the counter",
        "Sell pizza!",
        "Clean the table",
        "Throw away the garbage.",
        "Hire a Cashiers",
        "Create a table!",
        "Open a HR Office!",
        "Open a Upgrade Office!",
        "Create a Drive-Thru!",
        "Create a package table!",
        "Pick up pizza!",
        "Put it on the package table!",
        "Pick up pizza package!",
        "Put it on the counter.",
    };
    return captions;
}

// The two arrows and the text are not described here; Start fills them from the pool and the HUD.
void BeginnersGuide::Describe(engine::Describer& d) {
    d("cameraFollow", cameraFollow)("cam", cam)("player", player)("speed", speed)("maxDistance", maxDistance)(
        "tables", tables)("index", index)("lockTableNum", lockTableNum)("uiManager", uiManager)("isStart", isStart)(
        "isLockDoor", isLockDoor)("stopCarryItem", stopCarryItem)("camStartPos", camStartPos)("camEndPos", camEndPos)(
        "camStartRotate", camStartRotate)("camEndRotate", camEndRotate)("doorRibbon", doorRibbon)("ribbon", ribbon)(
        "lookAtTarget", lookAtTarget);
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

void BeginnersGuide::OnDestroy() {
    // Clears the shared reference only if it still points here, so a guide that has since taken
    // the place is not wiped out.
    if (instance.get() == this) instance.Reset();
    OnDisable();
}

void BeginnersGuide::Start() {
    if (!uiManager) uiManager = UIManager::instance.get();
    if (uiManager) text = uiManager->guideText.get();
    auto& pool = engine::ObjectPool::Instance();
    // An arrow that is already set is kept; the pool is asked only for a missing one.
    if (!tableArrow) tableArrow = pool.GetObj(kTableArrowPath);
    if (!playerArrow) playerArrow = pool.GetObj(kPlayerArrowPath);
    if (playerArrow) playerArrow->SetActive(false);
    lockTableNum = uiManager ? uiManager->lockNumber : 0;
}

void BeginnersGuide::Update() {
    // The starting step is worked out on the first Update. The count is read again so that
    // stations added since Start are not taken for one the player has just built.
    if (isStart) {
        lockTableNum = uiManager ? uiManager->lockNumber : 0;
        WhereToStart();
        isStart = false;
    }
    ShowGuide();
}

// Rebuilds the step from the number of stations built. Steps 0 to 3 each count one unlock, so
// there index equals the count. Steps 4 to 9 count none, hence the + 6 after them: 5 stations give
// step 11, and 8 give step 14.
void BeginnersGuide::WhereToStart() {
    const int l = lockTableNum;
    index = l;
    // Step 3 unlocks the pads as the fourth station is built; a guide that starts past that step
    // has to do it here.
    if (l > 3) UnlockBoostPads();
    CounterController* counter = CounterController::Instance.get();
    StageNode* counterNode = counter ? counter->GetStageNode() : nullptr;
    // With 4 stations the count alone cannot tell step 4 from step 10. A counter above level 1
    // means step 9 is done, so 4 + 6 = 10; otherwise the guide resumes at step 4.
    if (counterNode && counterNode->currentLevel > 1) index = l + 6;
    if (l >= 5) index = l + 6;
    // From 9 stations on the guide is not resumed, so steps 15 to 18 run only in the session that
    // passed step 14.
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
    // Switched on every frame before the step runs; WaitForPanel can then hide it for that frame,
    // and it comes back by itself once the panel is closed.
    if (text) text->gameObject()->SetActive(true);
    RunStep();
    // The step just run may have been the last one; the next frame then hides everything.
    if (IsOver()) return;
    if (engine::Transform* target = Target(index); target && tableArrow)
        tableArrow->transform()->SetPosition(target->position() + engine::Vector3{0.f, kArrowHeight, 0.f});
    UpdatePlayerArrow();
}

// Tests for a difference, not for one step up. If two stations are built at once, say count 3
// against lockTableNum 1, it stays true until two counting steps have passed.
bool BeginnersGuide::Unlocked() const { return uiManager && uiManager->lockNumber != lockTableNum; }

// `countUnlock` must be true exactly for steps that waited on Unlocked(); otherwise the next such
// step would pass at once or compare with the wrong count. The index rises before the visit, so
// the camera goes to the new step's target.
void BeginnersGuide::Advance(bool countUnlock, bool visit) {
    if (countUnlock) lockTableNum += 1;
    index += 1;
    if (visit) MoveCamera(Target(index));
}

bool BeginnersGuide::PlayerCarries(int type) const {
    // The item type counts only while something is carried.
    const CarryItemCtrl* carry = player ? player->GetComponent<CarryItemCtrl>() : nullptr;
    return carry && carry->carryCount > 0 && static_cast<int>(carry->itemType) == type;
}

void BeginnersGuide::RunStep() {
    const auto& captions = Captions();
    if (text && index < static_cast<int>(captions.size())) text->text = captions[static_cast<size_t>(index)];
    CounterController* counter = CounterController::Instance.get();
    switch (index) {
        case 0:
            // The count stays ahead of lockTableNum until RecoverMove, so Unlocked() holds on
            // every frame of the cinematic; isLockDoor keeps it from starting again.
            if (Unlocked() && !isLockDoor) {
                isLockDoor = true;
                // ShowGuide reactivates the caption's object each frame, so here its graphics are
                // switched off instead.
                SwitchCaption(false);
                ShowTableArrow(false);
                if (ribbon) ribbon->SetActive(true);
                CameraMoveStart();  // the step advances at the cinematic's end
            }
            break;
        // Plain building steps: one new station ends the step and the camera visits the next
        // target.
        case 1:
        case 2:
        case 10:
        case 13:
            if (Unlocked()) Advance(true, true);
            break;
        case 3:
            if (Unlocked()) {
                // The counter now exists, so the first customer is sent for as the guide moves on
                // to the food steps. No camera visit here, so the player is not held.
                if (counter) counter->CreatefirstCustomer();
                UnlockBoostPads();
                Advance(true, false);
            }
            break;
        case 4:
        case 15:
            if (PlayerCarries(static_cast<int>(ItemType::Burger))) Advance(false, false);
            break;
        case 5:
            // One child is not enough; the step ends from the second child on.
            if (counter && counter->burgerPos && counter->burgerPos->childCount() > 1) Advance(false, false);
            break;
        case 6: {
            // Ends when the stage manager reports trash to clean. Until then the arrow is hidden
            // only when the player is within 0.6 of the spot and a customer is waiting.
            StageManager* stages = StageManager::instance.get();
            const bool trash = stages && stages->GuideCleanTrash();
            const bool waiting = counter && counter->isWaiting;
            // Standing on the selling spot with a customer served: the arrow would cover them.
            ShowTableArrow(!(DistanceTo(6) < kSellSpot && !trash && waiting));
            if (trash) {
                ShowTableArrow(true);
                Advance(false, false);
            }
            break;
        }
        case 7:
            if (DistanceTo(7) < kCleanReach) Advance(false, false);
            break;
        case 8:
            if (DistanceTo(8) < kTrashReach) Advance(false, true);
            break;
        case 9: {
            // Tested by the counter's level, the same sign WhereToStart reads, and not by a new
            // station; lockTableNum therefore stays as it is.
            StageNode* node = counter ? counter->GetStageNode() : nullptr;
            if (node && node->currentLevel > 1) Advance(false, true);
            break;
        }
        case 11:
        case 12:
            // Building the station is only half the condition: its upgrade panel must also be
            // closed. If the trigger or its panel is not found, `panel` stays null and the step
            // ends at once.
            if (Unlocked()) {
                const engine::GameObject* panel = nullptr;
                if (index == 11) {
                    if (StaffUpgradeTrigger* pad = StaffUpgradeTrigger::Instance.get(); pad && pad->staffUpUI)
                        panel = pad->staffUpUI->gameObject();
                } else if (PlayerUpgradeTrigger* pad = PlayerUpgradeTrigger::Instance.get(); pad && pad->playerUpUI) {
                    panel = pad->playerUpUI->gameObject();
                }
                WaitForPanel(panel);
            }
            break;
        case 14:
            if (Unlocked()) Advance(true, false);
            break;
        case 16:
            // The arrow gives way while food waits on the table to be packed.
            ShowTableArrow(PackageTableController::humBurgerStack.Empty());
            // Ends with the first finished package on the table, whatever is left waiting to be
            // packed.
            if (!PackageTableController::packageBurgerStack.Empty()) {
                ShowTableArrow(true);
                Advance(false, false);
            }
            break;
        case 17:
            if (PlayerCarries(static_cast<int>(ItemType::Package))) Advance(false, false);
            break;
        case 18:
            if (DriveCarCounterController* window = DriveCarCounterController::Instance.get();
                window && !window->sellPackageStack.Empty())
                Advance(false, false);
            break;
        default:
            break;
    }
}

// Called on every frame after the unlock. While the panel is open lockTableNum is left alone,
// which keeps Unlocked() true and brings the guide back here; the first frame with it closed
// counts the unlock and moves on.
void BeginnersGuide::WaitForPanel(const engine::GameObject* panel) {
    if (PanelOpen(panel)) {
        // Bought while standing on the pad: nothing shows until the panel closes.
        ShowTableArrow(false);
        if (playerArrow) playerArrow->SetActive(false);
        if (text) text->gameObject()->SetActive(false);
        return;
    }
    lockTableNum += 1;
    index += 1;
    ShowTableArrow(true);
    MoveCamera(Target(index));
}

// The caption's words and its backdrop go off together while the object stays shown.
void BeginnersGuide::SwitchCaption(bool on) {
    if (!text) return;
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

engine::Transform* BeginnersGuide::Target(int step) const {
    // A step without an entry, or past the end, has no target; MoveCamera and the arrows then do
    // nothing or hide.
    if (step < 0 || step >= static_cast<int>(tables.size())) return nullptr;
    return tables[static_cast<size_t>(step)].get();
}

float BeginnersGuide::DistanceTo(int step) const {
    engine::Transform* target = Target(step);
    // Infinity makes the reach tests of steps 6 to 8 fail when there is nothing to measure.
    if (!target || !player) return std::numeric_limits<float>::infinity();
    return engine::Distance(player->transform()->position(), target->position());
}

void BeginnersGuide::UpdatePlayerArrow() {
    if (!playerArrow) return;
    engine::Transform* target = Target(index);
    const float d = DistanceTo(index);
    // No arrow for a missing target or one nearer than maxDistance; at exactly that distance it
    // shows.
    if (!target || d < maxDistance) {
        playerArrow->SetActive(false);
        return;
    }
    playerArrow->SetActive(true);
    engine::Transform* arrow = playerArrow->transform();
    arrow->SetPosition(player->transform()->position());
    engine::Vector3 toward = target->position() - arrow->position();
    toward.y = 0.f;
    // Straight above or below the target there is no direction to normalize, so the arrow keeps
    // its last rotation.
    if (glm::length(toward) < 1e-4f) return;
    const engine::Quaternion goal = engine::LookRotation(glm::normalize(toward));
    // Turns by a share of the remaining angle: speed 10 at 1/60 s covers about a sixth per frame.
    // The clamp stops a long frame from overshooting; 0.2 s would give 2 and is cut to 1.
    arrow->SetRotation(engine::Slerp(arrow->rotation(), goal, engine::Clamp01(speed * engine::Time::deltaTime())));
}

void BeginnersGuide::UnlockBoostPads() {
    if (IBoostPads* pads = Presence<IBoostPads>::Get()) pads->UnlockAdsArea();
}

void BeginnersGuide::CanEnable() {
    if (engine::PlayerPrefs::GetInt(PrefKeys::total) > 30 && engine::PlayerPrefs::GetInt(PrefKeys::totalCarNum) > 4)
        gameObject()->SetActive(false);
}

// --- camera routines ---------------------------------------------------------------

void BeginnersGuide::MoveCamera(engine::Transform* target) {
    if (!target || !isActiveAndEnabled()) return;
    StartCoroutine(Visit(target, engine::Routine(), false));
}

void BeginnersGuide::MoveCamera(engine::Transform* target, engine::Routine routine) {
    // On this early return `routine` is dropped and not passed to Visit, so callers cannot count
    // on it to finish their own work.
    if (!target || !isActiveAndEnabled()) return;
    StartCoroutine(Visit(target, std::move(routine), true));
}

void BeginnersGuide::MoveCameraSoon(engine::GameObject* target) {
    if (!target || !isActiveAndEnabled()) return;
    StartCoroutine(Showcase(target));
}

// Takes its arguments by value because they must outlive the caller across the waits. Without a
// middle part the whole visit lasts 1.5 + 1.3 = 2.8 s. `withMiddle` tells a real routine from the
// empty one, which must not be awaited.
engine::Routine BeginnersGuide::Visit(engine::Ref<engine::Transform> target, engine::Routine middle,
                                      bool withMiddle) {
    rig_.Hold(player.get(), stopCarryItem);
    // The follow camera must lose its target before the tween starts, or both would move the same
    // transform.
    if (cameraFollow) cameraFollow->camTarget.Reset();
    if (cameraFollow && target) engine::DOMove(cameraFollow->transform(), CameraRig::Frame(*cameraFollow, target->position()), kVisitOut);
    co_await engine::Wait(kVisitOut);
    if (withMiddle) co_await std::move(middle);
    if (cameraFollow && player)
        engine::DOMove(cameraFollow->transform(), CameraRig::Frame(*cameraFollow, player->transform()->position()), kVisitBack);
    co_await engine::Wait(kVisitBack);
    // Hands the follow camera back to the player, unless another routine still holds the rig.
    rig_.Release(player.get(), cameraFollow.get(), stopCarryItem);
}

engine::Routine BeginnersGuide::Showcase(engine::Ref<engine::GameObject> target) {
    rig_.Hold(player.get(), stopCarryItem);
    // No tween here: the follow camera is simply given another target, and Release gives it back.
    if (cameraFollow && target) cameraFollow->camTarget = target->transform();
    co_await engine::Wait(kShowcase);
    rig_.Release(player.get(), cameraFollow.get(), stopCarryItem);
}

// --- the door cinematic ------------------------------------------------------------

void BeginnersGuide::CameraMoveStart() {
    // Holds only the player's walking; stopCarryItem and the count behind holds() are left
    // untouched.
    rig_.HoldPlayer(player.get());
    engine::Transform* camera = cam ? cam->transform() : nullptr;
    if (!camera) {
        StartDance();
        return;
    }
    CameraRig::TakeCamera(cam, cameraFollow.get(), camStartPos, camStartRotate, camStartSize);
    // Zooms in from 0 to 0.6 s, then turns and moves together: the turn is appended at 0.6 and the
    // move inserted there, so both end at 1.7 s and the dance begins.
    auto seq = engine::DOTween::Sequence();
    seq->Append(CameraRig::Zoom(cam, 5.f, 0.6f));
    seq->Append(engine::DOLocalRotate(camera, camEndRotate, 1.1f));
    seq->Insert(0.6f, engine::DOMove(camera, camEndPos, 1.1f));
    CameraRig::Then(seq, this, "StartDance", 0.f, [this] { StartDance(); });
}

void BeginnersGuide::StartDance() {
    CameraRig::StartDance(player.get(), lookAtTarget.get(), doorRibbon.get());
    // The dance gets 4 s before the camera goes back.
    Invoke("CameraMoveEnd", 4.f, [this] { CameraMoveEnd(); });
}

void BeginnersGuide::CameraMoveEnd() {
    engine::Transform* camera = cam ? cam->transform() : nullptr;
    if (!camera) {
        Invoke("RecoverMove", 0.8f, [this] { RecoverMove(); });
        return;
    }
    auto seq = engine::DOTween::Sequence();
    // All three start together; the last ends at 1 s and RecoverMove follows 0.8 s later, at 1.8
    // s.
    seq->Insert(0.f, engine::DOLocalRotate(camera, camStartRotate, 1.f));
    seq->Insert(0.f, engine::DOMove(camera, camStartPos, 1.f));
    seq->Insert(0.f, CameraRig::Zoom(cam, camStartSize, 0.6f));
    CameraRig::Then(seq, this, "RecoverMove", 0.8f, [this] { RecoverMove(); });
}

void BeginnersGuide::RecoverMove() {
    SwitchCaption(true);
    ShowTableArrow(true);
    if (ribbon) ribbon->SetActive(false);
    // If a visit or showcase is still running the camera is its own; its Release will give it
    // back.
    if (cameraFollow && player && rig_.holds() == 0) cameraFollow->camTarget = player->transform();
    rig_.ReleasePlayer(player.get());
    // Step 0 ends here instead of in RunStep. Both counters must rise before the visit, since
    // Target(index) has to be the new step's.
    index += 1;
    lockTableNum += 1;
    MoveCamera(Target(index));
}

}  // namespace game
