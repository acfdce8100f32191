#pragma once
// One walking customer. The counter places it in its line, moves it up slot by slot and
// hands it its food; then it walks to the chair the counter got for it, turns to the
// table, sits, puts its food on the table and reports to the table. The table makes it
// eat and, when the food is gone, leave: it walks to its exit point (where it was created,
// unless the counter names an exit of its own) and goes back to the pool, from which the
// counter makes its next customers. It never decides anything itself.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/dining/CustomerType.h"
#include "game/player/ItemStack.h"

namespace game {

class TableController;

class CostumerController : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> meshAgent;
    engine::Ref<engine::Animator> animator;  // "Run", "Carry", "Sit", "SofaSit", "BarSit"
    engine::Ref<engine::ParticleEffect> smile;
    float smileCD = 0.f;
    std::vector<engine::Ref<engine::GameObject>> skins;  // alternative looks (normal customers)
    engine::Ref<engine::Transform> hand;                 // where the food stacks
    engine::Ref<engine::GameObject> tray;
    ItemStack carry;
    int carryCount = 0;
    engine::Vector3 birthPos{0.f};
    engine::Vector3 exitPos{0.f};  // where it walks when it leaves; Create sets it to birthPos
    engine::Ref<engine::Transform> seat;
    engine::Ref<TableController> table;
    bool isToTable = false;
    bool isLeaving = false;
    bool isRun = false;  // the arrival check is armed
    CustomerType customerType = CustomerType::Normal;

    static constexpr float kArmDelay = 0.5f;       // after each new destination
    static constexpr float kArriveSlack = 0.2f;    // on top of the stopping distance
    static constexpr float kItemStep = 0.3f;       // height between two carried items
    static constexpr float kReceiveJump = 5.f;
    static constexpr float kReceiveTime = 0.3f;
    static constexpr float kTurnTime = 0.5f;
    static constexpr float kPutDownStep = 0.05f;   // between two items put on the table

    // Called by the counter.
    void Create(const engine::Vector3& target);
    void MoveForward(const engine::Vector3& direction);
    void Push(engine::GameObject* item);
    void MoveToTable(engine::Transform* chair);
    // Called by the table.
    void Eat();
    void Leave();

    // Back to the pool under its name (at the door, or taken out of a stuck line).
    void Remove();
    // The one place where a visit's state is dropped; see the definition.
    void OnDespawn() override;

    void SetNav(const engine::Vector3& target);
    void StartRun() { isRun = true; }
    void ChangeSkin();
    // The look shown now: an index into `skins`, or -1 for the base look.
    int ShownSkin() const;

    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    engine::Routine Receive(engine::Ref<engine::GameObject> item);
    engine::Routine Round();
    engine::Routine SeatDown();
    engine::Routine StartEat();
    void SetAnimBool(const char* name, bool on);

    engine::RoutineHandle eating_;
};

}  // namespace game
