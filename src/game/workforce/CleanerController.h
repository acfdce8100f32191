#pragma once
// The cleaning robot (tag "Robot"). A charge from the robot menu gives it 180 s of work,
// which run down once a second while a robot exists and last into the next restaurant.
// While charged it takes a dirty table from the registry's robot list, drives there and
// swallows the trash piece by piece, then looks for the next; with no dirty table it
// rests at its charger and looks again twice a second. When the time is used up it drives
// back to the charger and stays there until it is charged again.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/visual/MeshVisual.h"
#include "game/dining/DiningLinks.h"
#include "game/player/ItemStack.h"
#include "game/ui/UiLinks.h"
#include "game/workforce/WorkforceLinks.h"

namespace game {

class CleanerController : public engine::Component, public ICleanerRobot, public IRobotTargets, public IRobotCharge {
public:
    inline static engine::Ref<CleanerController> instance;

    static constexpr float kArmDelay = 0.5f;
    static constexpr float kArriveSlack = 0.2f;
    static constexpr float kSearchPeriod = 0.5f;
    static constexpr float kTurnTime = 0.5f;
    static constexpr float kTurnRate = 2.f;
    static constexpr float kSwallowJump = 5.f;
    static constexpr float kSwallowTime = 0.5f;
    static constexpr int kOrangeFrom = 89;  // seconds left at which the bar turns orange
    static constexpr int kRedFrom = 44;     // and red
    static constexpr float kReachSearch = 2.5f;

    engine::Ref<engine::NavMeshAgent> meshAgent;
    engine::Ref<engine::Transform> chargePos;   // the charger; the robot rests facing its way
    engine::Ref<engine::Transform> trashPos;    // where swallowed trash jumps to
    engine::Ref<engine::GameObject> sleepEffect;
    engine::Ref<engine::GameObject> chargeEffect;  // the charge bar; its height is the time left
    engine::Ref<engine::MeshVisual> spriteRenderer;  // the bar's picture, coloured by the charge
    bool isRun = false;
    bool isSleep = false;
    bool toCharge = false;
    bool canCarry = false;
    engine::Ref<engine::Transform> target;  // the table it went to last

    // Tables finished this visit, for the state dump.
    int tablesCleaned = 0;

    // IRobotCharge: a charge of 180 s.
    void Unlock() override;
    void Lock();
    // IRobotTargets.
    void ResetTarget(engine::Transform* point) override;
    // ICleanerRobot.
    bool CanCarry() const override { return canCarry; }
    void Clean(ItemStack& trash) override;
    void FinishWork() override;
    void SetNav(engine::Transform* point);
    void StartRun() { isRun = true; }
    // Once a second while charged.
    void CountDown();
    // What it is doing: "uncharged", "resting", "toCharger", "working", "cleaning".
    const char* State() const;
    bool CountingDown() const { return counting_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    void SetWork();
    void SetSleep();
    void SetAwake();
    void StartCountDown();
    void ShowBar();
    engine::Routine Round();
    engine::Routine Swallow(engine::Ref<engine::GameObject> piece);
    engine::Vector3 Reachable(const engine::Vector3& p) const;
    static void Show(const engine::Ref<engine::GameObject>& go, bool on);

    bool counting_ = false;
};

}  // namespace game
