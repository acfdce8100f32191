#pragma once
// The counter: carriers drop food onto its pile, customers queue in its line, and the
// customer at the head is served one item per `sellingSpeed` seconds while somebody sells
// (the player standing still on the selling spot, or the cashier from level 2). A served
// customer pays onto the counter's money pile once a chair has been found for it, and
// walks there. The counter also makes every customer of the restaurant, the rare VIP and
// the big eater of the special orders included.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/visual/LabelVisual.h"
#include "game/dining/CustomerType.h"
#include "game/kitchen/SetState.h"
#include "game/kitchen/KitchenLinks.h"
#include "game/player/ItemStack.h"
#include "game/stations/StationsLinks.h"
#include "game/stations/MoneyArea.h"

namespace engine {
class Collider;
}

namespace game {

class CarryItemCtrl;
class CostumerController;
class SellingAreaController;
class StageNode;

class CounterController : public engine::Component, public INodeBase, public ICounterPoint {
public:
    inline static engine::Ref<CounterController> Instance;

    ItemStack burgerStack;
    engine::Ref<engine::Transform> burgerPos;  // base of the food pile
    int burgerCount = 0;
    int burgerMaxCount = 50;
    engine::Ref<engine::GameObject> item;  // received last
    engine::Ref<engine::Transform> customerLine;  // root of the line; slot 0 at its origin
    engine::Ref<engine::Transform> firstPos;      // the guide's first customer starts here
    engine::Ref<engine::Transform> birthPos;      // every other customer starts here
    engine::Ref<engine::Transform> exitPos;       // customers leave here; unset, they go back to where they started
    float distanceBetweenCostumer = 1.2f;
    // An aisle across the line: the places from `aisleAfter` on stand `aisleWidth` farther
    // back, so that staff and the player cross between the kitchen and the tables there
    // instead of pushing through the queue. 0 places: no aisle.
    int aisleAfter = 0;
    float aisleWidth = 0.f;
    int customerCount = 0;
    int customerMaxCount = 10;
    engine::Ref<engine::GameObject> customer;  // made last
    engine::Ref<CostumerController> customerOnCounter;
    bool isWaiting = false;
    int need = 0;  // items still owed; -99 while the head is not an ordinary customer
    int total = 0;
    bool hasStaff = false;
    bool isSelling = false;
    engine::Ref<engine::GameObject> sellingArea;
    engine::Ref<engine::GameObject> worker;
    engine::Ref<engine::Animator> workerAni;
    engine::Ref<SellingAreaController> sellingAreaController;
    float coolDown = 0.f;  // receive gate: items come in only while exactly 0
    float distance1 = 0.f;
    float distance2 = 0.f;
    int level = 0;       // order level
    int staffLevel = 0;  // cashier level
    float sellingSpeed = 1.5f;
    engine::Ref<engine::GameObject> NoSeat;
    engine::Ref<engine::GameObject> wantToEat;
    engine::Ref<engine::LabelVisual> wantToEatText;
    engine::Ref<MoneyArea> moneyArea;
    int customerMoney = 0;
    engine::Ref<engine::Transform> aiTarget;  // staff members stand here to drop food
    engine::Ref<StageNode> stageNode;
    engine::Ref<engine::GameObject> maxIcon;
    engine::Ref<engine::ParticleEffect> workerEffect;
    engine::Ref<engine::ParticleEffect> tableEffect;
    engine::Ref<SetState> setState;
    engine::Ref<engine::Transform> lookAtPos;

    static constexpr const char* kCustomerKey = "Prefabs/Customer";
    static constexpr const char* kVipKey = "Prefabs/VIP";
    static constexpr float kCreatePeriod = 4.f;
    static constexpr float kFirstCreate = 0.5f;
    static constexpr int kFirstVip = 30;     // `total` at which the first VIP comes
    static constexpr int kVipOdds = 15;      // afterwards one in this many
    static constexpr float kCoolDown = 0.05f;
    static constexpr float kItemStep = 0.3f;
    static constexpr float kDropJump = 2.f;
    static constexpr float kDropTime = 0.5f;
    static constexpr float kAtCounter = 0.1f;  // head closer than this to slot 0 is served
    static constexpr float kOvertake = 2.f;
    static constexpr float kBadgeDelay = 0.1f;
    static constexpr int kNotOrdinary = -99;

    // Items a customer of `type` may order, both ends included, at order level `level`.
    struct OrderRange {
        int min;
        int max;
    };
    static OrderRange OrderSize(CustomerType type, int level, int staffLevel);
    // Seconds per handed item at stage level `stageLevel` (1.5 at 2, halved per level).
    static float SellingSpeedOf(int stageLevel);

    void LevelUp(int i) override;
    engine::Transform* AiTarget() const override { return aiTarget.get(); }
    void CreatefirstCustomer();
    void SetSeller(bool selling);
    StageNode* GetStageNode() const { return stageNode.get(); }
    // World position of line slot `k`, the aisle taken into account.
    engine::Vector3 Slot(int k) const;
    // From slot `k + 1` to slot `k`: what a customer there walks when the line moves up.
    engine::Vector3 StepUp(int k) const { return Slot(k + 1) - Slot(k); }
    // The Serving routine is under way.
    bool Serving() const;
    // The big eater waiting beside the line for a table of its own, if any.
    engine::GameObject* EaterAside() const { return eaterAside_.get(); }
    // `go` leaves the counter's care: out of the line (those behind move up) or no longer
    // waiting aside. For a special order that ends before its big eater got a table.
    void Release(engine::GameObject* go);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

    // One tick of the creation timer (every 4 s): the next customer joins the line.
    void CreateCustomer();

private:
    void CreateBigEater();
    // A customer just made leaves by exitPos when the counter has one.
    void SetExit(CostumerController& c) const;
    void OnCounter();
    engine::Routine ServingRoutine(engine::Ref<engine::GameObject> head);
    bool StillAtHead(const engine::Ref<engine::GameObject>& head) const;
    void EndServing();
    void MoveToTable(engine::Transform* chair);
    void SpecialCustomerMoveToTable(engine::Transform* chair);
    // A table has chairs handed out and waits for company that only the line can bring.
    static bool TableWaitsForCompany();
    // The big eater at the head steps out of the line, which moves on without it.
    void StepAside(engine::GameObject* eater);
    // The big eater aside takes a free table as soon as there is one and somebody sells.
    void SeatEaterAside();
    engine::Vector3 AsideSpot() const;
    void LineMove();
    void LineMoveForce();
    // Children from `first` on move up one place; `removed`: the one that left the line is
    // no longer among the children (child i moves from slot i + 1 to slot i), else it still
    // is (child i moves from slot i to slot i - 1).
    void LineMoveFrom(int first, bool removed = true);
    void SetMoney(int money);
    void ShowUpState();
    void ShowMaxIcon();
    void CheckHead();
    void Unstick();
    void Receive(CarryItemCtrl& carry);
    engine::Routine CoolDown();
    engine::Routine DropBurger(engine::Ref<engine::GameObject> burger);
    engine::Animator* SellerAnimator() const;
    void SetWork(bool on);
    void ShowNeed();
    static void Show(const engine::Ref<engine::GameObject>& go, bool on);

    engine::RoutineHandle serving_;
    engine::Ref<engine::GameObject> servedHead_;  // the head the running Serving routine serves
    engine::Ref<engine::GameObject> eaterAside_;  // the big eater waiting beside the line
};

}  // namespace game
