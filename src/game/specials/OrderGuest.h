#pragma once
// What the two special customers (SpecialCostumer, who waits at a fixed spot, and
// BigStomachKing, who takes a whole table) have in common: walking on the navigation mesh
// with an arrival check, taking up to 25 food items from the player one per 0.05 s while
// the player stands in its trigger volume, the camera prompt when it has taken its place,
// and being cleared when it has walked out (back to the pool, under its template's copy name,
// for the next order of its kind).
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/player/ItemStack.h"
#include "game/ui/UiLinks.h"

namespace game {

class CarryItemCtrl;

class OrderGuest : public engine::Component, public ISpecialGuest {
public:
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;  // "Run", "Carry" (and the big eater's seats)
    engine::Ref<engine::Transform> itemPos;  // base of the delivered items
    int burgerNum = 0;                       // items delivered so far
    engine::Ref<engine::Collider> col;       // its trigger volume for deliveries
    bool isOpen = false;                     // the HUD's delivery view is open for the player
    bool isRun = false;                      // the arrival check is armed
    bool isLeave = false;                    // walking out
    bool isCome = false;                     // walking in
    float coolDown = 0.f;                    // delivery gate: the next item only at exactly 0
    engine::Ref<engine::GameObject> itemPanel;  // the order panel over its head
    engine::Ref<engine::ParticleEffect> angryEffect;
    engine::Ref<engine::ParticleEffect> happyEffect;

    static constexpr int kOrderSize = 25;
    static constexpr float kArmDelay = 0.5f;
    static constexpr float kArriveSlack = 0.2f;
    static constexpr float kCoolDown = 0.05f;
    static constexpr float kItemStep = 0.3f;
    static constexpr float kJumpPower = 3.f;
    static constexpr float kJumpTime = 0.4f;
    static constexpr const char* kItemKey = "Prefabs/Pizza";

    // Starts walking to `target`: agent on, collider off, "Run"; arrival is tested 0.5 s later.
    void SetNavagent(const engine::Vector3& target);
    void StartRun() { isRun = true; }
    // Walks out to the scheduler's birthPos.
    void MoveToBirthPos();
    // Ends and removes it: the next order's kind is drawn and the countdown runs again.
    virtual void CleanPeople();
    // Its order was dropped before it took its place: it walks out.
    virtual void OrderDropped();
    // The delivered items, bottom first.
    virtual ItemStack& OrderStack() = 0;
    // Takes an item rebuilt at a restore (already placed on its stack position).
    void TakeRestoredItem(engine::GameObject* item);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Reuse from the pool: OnSpawn does what Awake does for a new copy; OnDespawn is the one
    // place where an order's state is dropped (see the definition).
    void OnSpawn() override;
    void OnDespawn() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    // At the door on the way out: the guest goes, and the next order's wait starts now.
    void FinishLeaving();
    void DescribeGuest(engine::Describer& d);
    // Arrival at the last destination (the check found it there).
    virtual void OnArrive() = 0;
    // It has taken its place: the order panel and the HUD's indicator come up, through the
    // guide's camera tour when there is a guide.
    void CameraPrompt();
    void SetCarry(int n);
    void SetBool(const char* name, bool on);
    void Play(const engine::Ref<engine::ParticleEffect>& effect);

private:
    void Deliver(CarryItemCtrl& carry);
    engine::Routine Settle(engine::Ref<engine::GameObject> item);
};

}  // namespace game
