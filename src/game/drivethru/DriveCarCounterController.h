#pragma once
// The drive-thru window and its line of cars. Cars come from the pool every 3 s while the
// line has room, drive along the lane to the stop in front of the window and wait there
// for the packages they ordered; the player or a staff member puts packages on the
// window's shelf, and the window hands them to the waiting car one per 1.5 s while
// somebody serves (the player standing still at the window at level 1, the window worker
// from level 2). A served car drives off along the lane and its order is paid onto the
// window's money pile; the fifth car ever, and one in 25 after it, is a VIP car with a
// bigger order at the VIP price.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/visual/LabelVisual.h"
#include "game/kitchen/SetState.h"
#include "game/player/ItemStack.h"
#include "game/stations/MoneyArea.h"
#include "game/stations/StationsLinks.h"
#include "game/workforce/WorkforceLinks.h"

namespace engine {
class Collider;
}

namespace game {

class CarryItemCtrl;
class StageNode;

class DriveCarCounterController : public engine::Component, public INodeBase, public IDriveThruWindow {
public:
    inline static engine::Ref<DriveCarCounterController> Instance;

    int currentCost = 0;          // price of the open order
    int cost = 24;                // unit price for a normal car
    int specialCost = 58;         // unit price for a VIP car
    int currentPackageCount = 0;  // packages on the shelf
    int maxPackageCount = 25;
    int tempCount = 0;            // packages the head car still waits for (shown over it)
    int needPackageCount = 0;     // packages of the open order not yet handed out
    int needMaxPackageCount = 3;
    int maxCarNum = 6;
    int totalCarNum = 0;          // cars created over all play ("totalCarNum")
    float maxCarDistance = 4.f;
    bool carIsWait = false;
    bool isNeed = false;
    bool isNoWorker = true;
    bool isSelling = false;
    bool canMove = true;
    bool isLock = false;          // true: open for cars (from level 1)
    float time = 3.f;             // seconds until the next car
    float coolDown = 0.f;         // gate between two packages put on the shelf
    float coolDownSell = 0.f;     // gate between two packages handed to a car
    int level = 0;
    float rotationSpeed = 5.f;
    // The order of the car that left last has been paid: a car pays once, also when the
    // line is empty as it leaves and the next order waits for a car.
    bool isPaid = false;

    // What the window has done this visit, for the state dump.
    int carsCreated = 0;
    int carsServed = 0;

    engine::Ref<MoneyArea> moneyArea;
    engine::Ref<engine::GameObject> bottomRound;
    engine::Ref<engine::Animator> greenRing;
    engine::Ref<engine::GameObject> maxIcon;
    engine::Ref<engine::GameObject> wantToEat;
    engine::Ref<engine::LabelVisual> textNum;
    engine::Ref<engine::Transform> sellPackagePos;
    engine::Ref<engine::GameObject> sellWorker;
    engine::Ref<engine::Animator> animSellWorker;
    ItemStack sellPackageStack;
    engine::Ref<engine::GameObject> sellPackage;
    engine::Ref<engine::GameObject> car;
    engine::Ref<engine::Transform> carsLine;
    engine::Ref<engine::Transform> finishCarLine;
    engine::Ref<engine::GameObject> finishCar;
    engine::Ref<engine::Transform> carCreatPos;
    engine::Ref<engine::Transform> carStopPos;
    engine::Ref<StageNode> stageNode;
    engine::Ref<engine::ParticleEffect> workerEffect;
    engine::Ref<engine::ParticleEffect> tableEffect;
    engine::Ref<engine::Transform> aiTarget;
    engine::Ref<SetState> setState;
    engine::Ref<engine::Transform> lookAtPos;

    static constexpr const char* kCarKey = "Prefabs/Car/Car0";
    static constexpr const char* kVipCarKey = "Prefabs/Car/CarVIP0";
    static constexpr int kCarLooks = 2;  // the keys end in 1 .. kCarLooks
    static constexpr float kCarPeriod = 3.f;
    static constexpr float kCarSpeed = 10.f;
    static constexpr float kShelfGate = 0.1f;
    static constexpr float kSellGate = 1.5f;
    static constexpr float kShelfStep = 0.45f;
    static constexpr float kShelfJump = 6.f;
    static constexpr float kShelfFlight = 0.3f;
    static constexpr float kCarJump = 3.f;
    static constexpr float kCarFlight = 0.5f;
    static constexpr float kBadgeDelay = 0.05f;
    static constexpr int kFirstVip = 4;   // totalCarNum of the first VIP car (the fifth ever)
    static constexpr int kVipOdds = 25;   // afterwards one in this many
    static constexpr int kVipExtra = 3;   // a VIP orders 4 .. needMaxPackageCount + 3

    void LevelUp(int i) override;
    void GetLevel();
    engine::Transform* AiTarget() const override { return aiTarget.get(); }
    // The head car at the stop (each physics step while carIsWait).
    void CarIsWait(engine::GameObject* head);
    // A car that is driving off moves on.
    void FinishCarMove(engine::GameObject* leaving);
    // One car joins the end of the line.
    void CreatCar();
    // Draws the order of a car of that kind: size and price.
    void DrawOrder(bool vip);
    int CarsInLine() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

private:
    void ShowUpState();
    void MoveLine(float dt);
    void Selling();
    void CloseOrder();
    void Shelve(CarryItemCtrl& carry);
    engine::Routine ShelfRoutine(engine::Ref<engine::GameObject> package);
    engine::Routine CarRoutine(engine::Ref<engine::GameObject> package, engine::Vector3 target);
    engine::Animator* ServerAnimator() const;
    void PlayerWork(bool on) const;
    static void Show(const engine::Ref<engine::GameObject>& go, bool on);
    static void Forward(engine::Transform* t, float distance);
};

}  // namespace game
