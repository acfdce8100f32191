#pragma once
// One hired staff member (tag "Worker"). It only knows how to walk to a point and when it
// has arrived: on arrival it becomes ready (`canCarry`) and the station's trigger handler
// serves it and sends it on. When its stack empties it asks the registry for the next work,
// or rests (one job in eight, or when nothing is open) with its sleep effect shown.
//
// It answers the bus events "SetWork" (an offer: the first idle staff member takes it) and
// "UpdateStaffLevel" (speed and carrying limit from the upgrade levels) for its whole life.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/ItemType.h"
#include "game/player/PlayerLinks.h"

namespace game {

class StaffController : public engine::Component, public IStaffMember {
public:
    static constexpr float kArmDelay = 0.5f;     // the arrival check starts this long after a new destination
    static constexpr float kArriveSlack = 0.2f;  // on top of the agent's stopping distance
    static constexpr int kRestOneIn = 8;         // one job in eight ends with a rest
    static constexpr float kReachSearch = 2.5f;  // how far from a point its nearest floor is looked for

    engine::Ref<engine::NavMeshAgent> meshAgent;
    engine::Ref<engine::Animator> animator;  // bool "Run"; the carry stack drives "Carry"
    engine::Ref<engine::GameObject> sleepEffect;  // shown while idle
    engine::Ref<CarryItemCtrl> carryItemCtrl;
    bool isBusy = false;
    bool canCarry = false;
    bool isRun = false;
    float speed = 1.5f;  // base walking speed

    // Running state, for the state dump: the point it walks to or stands at, and the
    // loads it has got rid of (a trip ends when its stack empties).
    engine::Ref<engine::Transform> target;
    int foodDelivered = 0;
    int trashDelivered = 0;
    int packagesDelivered = 0;

    // IStaffMember.
    bool CanCarry() const override { return canCarry; }
    void SetCanCarry(bool v) override { canCarry = v; }
    void SetNav(engine::Transform* point) override;
    void SetSleep() override;

    // Hiring: takes the stack of its own object and applies the upgrade levels.
    void Create();
    void UpdateLevel();
    void UpdatePlayerSpeed();
    // On "SetWork": an idle staff member takes the latest offer.
    void SetWork();
    void StartRun() { isRun = true; }

    // Items on its hands, and of which kind.
    int Load() const;
    ItemType LoadKind() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

private:
    CarryItemCtrl* Carrier();
    // `p`, or the nearest place on the walkable floor when `p` itself is off it.
    engine::Vector3 Reachable(const engine::Vector3& p) const;
    void ShowSleep(bool show);
    void Rest();
    void StopWalking();
    // Where a load of `kind` is got rid of; nullptr when the scene has no such place.
    static engine::Transform* DeliveryPoint(ItemType kind);
    void CountTrip();

    ItemType lastLoad_ = ItemType::Nothing;  // the kind held at the last look
};

}  // namespace game
