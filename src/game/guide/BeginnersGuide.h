#pragma once
// The beginner's guide of the first restaurant: 19 steps, each with a caption on the HUD,
// an arrow bouncing over the step's target and, when the target is far, an arrow at the
// player's feet turning toward it. Most steps open with a short camera visit to the new
// target; the first ends with the door cinematic. Its progress is never saved: every scene
// start rebuilds it from the number of stations built (WhereToStart).
//
// It also owns the camera routines other stations use to show something new — the
// showcase (the first VIP customer, the first VIP car, the robot's station) and the tour
// (a special customer arriving) — and the flag `stopCarryItem` that keeps the machines
// from giving the player food while the camera is away.
#include <array>
#include <string>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "engine/visual/Camera.h"
#include "game/dining/DiningLinks.h"
#include "game/guide/CameraRig.h"
#include "game/player/CameraFollow.h"
#include "game/specials/SpecialsLinks.h"
#include "game/stations/StationsLinks.h"
#include "game/ui/UIManager.h"

namespace game {

class BeginnersGuide : public engine::Component, public IGuideHold, public ICameraShowcase, public ICameraTour {
public:
    inline static engine::Ref<BeginnersGuide> instance;

    static constexpr int kSteps = 19;
    // The captions of the steps, by index.
    static const std::vector<std::string>& Captions();

    engine::Ref<CameraFollow> cameraFollow;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> tableArrow;   // from the pool: "Prefabs/Arrow/Waypoint Arrow"
    engine::Ref<engine::GameObject> playerArrow;  // from the pool: "Prefabs/Arrow/PlayerArrow"
    float speed = 10.f;                           // turn rate of the player arrow
    float maxDistance = 11.f;                     // the player arrow shows from this distance on
    std::vector<engine::Ref<engine::Transform>> tables;  // one target per step
    int index = 0;
    int lockTableNum = 0;
    engine::Ref<UIManager> uiManager;
    engine::Ref<engine::Text> text;
    bool isStart = true;
    bool isLockDoor = false;
    bool stopCarryItem = false;
    engine::Vector3 camStartPos{0.f};
    engine::Vector3 camEndPos{-29.4f, 29.5f, -60.f};
    engine::Vector3 camStartRotate{0.f};
    float camStartSize = 11.f;  // the camera's orthographic size before the cinematic
    engine::Vector3 camEndRotate{26.5f, 26.f, 1.7f};
    engine::Ref<engine::ParticleEffect> doorRibbon;
    engine::Ref<engine::GameObject> ribbon;
    engine::Ref<engine::Transform> lookAtTarget;

    static constexpr const char* kTableArrowPath = "Prefabs/Arrow/Waypoint Arrow";
    static constexpr const char* kPlayerArrowPath = "Prefabs/Arrow/PlayerArrow";
    static constexpr float kArrowHeight = 5.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // IGuideHold
    bool StopCarryItem() const override { return stopCarryItem; }
    // ICameraShowcase: the camera follows `target` for 1.5 s while the player waits.
    void MoveCameraSoon(engine::GameObject* target) override;

    // The first VIP car: the same showcase.
    void MoveCam(engine::GameObject* target) { MoveCameraSoon(target); }
    // Camera visit: to `target` in 1.5 s, back to the player in 1.3 s.
    void MoveCamera(engine::Transform* target);
    // Camera tour: a visit that runs `routine` to its end at the target.
    void MoveCamera(engine::Transform* target, engine::Routine routine);
    // ICameraTour: the tour of a special customer that has taken its place.
    void MoveCamera(engine::GameObject* target, engine::Routine routine) override {
        MoveCamera(target ? target->transform() : nullptr, std::move(routine));
    }
    // Hides the guide's object once the player has served more than 30 customers and more
    // than 4 cars.
    void CanEnable();

    void WhereToStart();
    void ShowGuide();

    // The door cinematic of step 0, in its stages.
    void CameraMoveStart();
    void StartDance();
    void CameraMoveEnd();
    void RecoverMove();

    bool IsOver() const { return index >= static_cast<int>(tables.size()); }
    std::string Caption() const { return text ? text->text : std::string(); }

private:
    // What happens when a step is done, in this order: the first customer, the boost pads,
    // the unlock counted, the next step, its table arrow shown, a camera visit to its
    // target. The door cinematic of step 0 instead moves on at its own end (RecoverMove).
    enum Then : unsigned {
        kNext = 0,
        kFirstCustomer = 1u << 0,
        kBoostPads = 1u << 1,
        kCountUnlock = 1u << 2,
        kShowArrow = 1u << 3,
        kVisit = 1u << 4,
        kDoorCinematic = 1u << 5,
    };
    // One step of the guide. Its target is the scene's tables[step]; `target` says what that
    // is in restaurant 1. `whileWaiting` runs every frame before `done` is asked.
    struct Step {
        const char* caption;
        const char* target;
        bool (BeginnersGuide::*done)() const;
        void (BeginnersGuide::*whileWaiting)();
        unsigned then;
    };
    static const std::array<Step, kSteps>& Steps();

    void RunStep();
    void Finish(unsigned then);

    // The conditions of the steps.
    bool Unlocked() const;
    bool GateBought() const;
    bool CarriesFood() const;
    bool FoodOnCounter() const;
    bool TableHasTrash() const;
    bool AtTheDirtyTable() const;
    bool AtTheTrashBox() const;
    bool CashierHired() const;
    bool StaffPanelClosed() const;
    bool PlayerPanelClosed() const;
    bool FoodPacked() const;
    bool CarriesPackage() const;
    bool PackageAtWindow() const;
    // What the steps do while they wait.
    void ClearTheSellingSpot();
    void WaitForStaffPanel();
    void WaitForPlayerPanel();
    void GiveWayToPacking();
    // The door cinematic starts.
    void OpenTheDoor();

    void HideAll();
    void SwitchCaption(bool on);
    void ShowTableArrow(bool show);
    void UpdatePlayerArrow();
    float DistanceTo(int step) const;
    engine::Transform* Target(int step) const;
    void UnlockBoostPads();
    // The steps that wait for an upgrade panel: hidden while it is open.
    void HideWhileOpen(const engine::GameObject* panel);
    static const engine::GameObject* StaffPanel();
    static const engine::GameObject* PlayerPanel();
    bool PlayerCarries(int type) const;

    engine::Routine Visit(engine::Ref<engine::Transform> target, engine::Routine middle, bool withMiddle);
    engine::Routine Showcase(engine::Ref<engine::GameObject> target);

    CameraRig rig_;
};

}  // namespace game
