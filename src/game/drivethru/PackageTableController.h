#pragma once
// The packing table of the drive-thru: food dropped at its intake point is packed, four
// pieces to a box, and the finished packages pile up at its pick-up point, from where the
// player or a staff member carries them to the drive-thru window. Before the table's
// first upgrade the player packs by standing at it; from level 1 a packer works by
// itself, and every level packs faster and piles higher.
//
// The piles are kept in class-wide fields, so the two points (PackagePick) and the
// beginner's guide reach them without a reference; leaving the restaurant empties them.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/kitchen/SetState.h"
#include "game/player/ItemStack.h"
#include "game/player/ItemType.h"
#include "game/stations/StationsLinks.h"

namespace engine {
class Collider;
}

namespace game {

class StageNode;

class PackageTableController : public engine::Component, public INodeBase {
public:
    inline static engine::Ref<PackageTableController> Instance;
    inline static int currentBurgerCount = 0;   // food waiting at the intake pile
    inline static int maxBurgerCount = 50;      // capacity of the intake pile
    inline static int currentPackageCount = 0;  // packages waiting at the pick-up pile
    inline static int maxPackageCount = 5;      // capacity of the pick-up pile (5 x level)
    inline static ItemStack humBurgerStack;     // the intake pile, last in first out
    inline static ItemStack packageBurgerStack; // the pick-up pile

    bool canPack = true;
    bool isPackOver = false;  // the box being filled is complete and waits to be moved
    bool isWorker = false;    // the packer is there (level 1 and above)
    bool isPacking = false;   // the player stands at the table (only without a packer)
    int level = 0;
    float produceCd = 9.3f;   // seconds to pack one whole package
    float time = 0.f;         // packing time towards the next food item
    float coolDown = 0.f;     // gate between two completed packages
    int index = 0;            // next free food place in the box being filled
    float distance = 0.f;     // spacing used by the stacking routine

    engine::Ref<engine::GameObject> packWorker;
    engine::Ref<engine::Animator> animWorker;
    engine::Ref<engine::GameObject> maxBurger;   // full sign of the intake pile
    engine::Ref<engine::GameObject> maxPackage;  // full sign of the pick-up pile
    engine::Ref<engine::GameObject> packageItem; // the box being filled
    engine::Ref<engine::GameObject> packageOver; // the box completed last
    engine::Ref<engine::GameObject> burger;      // the food item moved last
    engine::Ref<engine::GameObject> bottomRound; // floor ring
    engine::Ref<engine::Animator> greenRing;
    engine::Ref<engine::Transform> packingPos;   // where the box being filled stands
    std::vector<engine::Ref<engine::Transform>> foodPos;  // places inside a box, one per item
    engine::Ref<engine::Transform> packagePos;   // base of the pick-up pile
    engine::Ref<engine::Transform> burgerPos;    // base of the intake pile
    engine::Ref<engine::ParticleEffect> levelUpEffect;
    engine::Ref<engine::ParticleEffect> workerAppear;
    engine::Ref<StageNode> stageNode;
    engine::Ref<SetState> setState;

    static constexpr const char* kPackageKey = "Prefabs/PizzaPackage";
    static constexpr float kCompleteGate = 0.4f;
    static constexpr float kFoodFlight = 0.5f;
    static constexpr float kFoodJump = 3.f;
    static constexpr float kStackFlight = 0.5f;
    static constexpr float kStackJump = 6.f;
    static constexpr float kIntakeFlight = 0.4f;
    static constexpr float kIntakeJump = 3.f;
    static constexpr float kBadgeDelay = 0.05f;
    static constexpr int kFirstMaxPackage = 5;
    static constexpr int kPackagesPerLevel = 5;
    static constexpr float kBurgerDistance = 0.3f;
    static constexpr float kPackageDistance = 0.45f;

    // Seconds per package at `level`: 9.6 x 0.72^(level - 1).
    static float ProduceCdOf(int level);
    // The pick-up pile's capacity at `level` (level 0 keeps the first cap, 5).
    static int MaxPackageOf(int level) { return level >= 1 ? kPackagesPerLevel * level : kFirstMaxPackage; }
    static bool BurgerFull() { return currentBurgerCount >= maxBurgerCount; }
    static bool PackageFull() { return currentPackageCount >= maxPackageCount; }

    void LevelUp(int i) override;
    // The item flies onto `stack` over `base` at place `n`.
    void StackItem(engine::GameObject* item, engine::Transform* base, int n, ItemStack& stack, ItemType kind);
    // The box on the table, or nullptr while none stands there.
    engine::GameObject* PackageOnTable() const;
    // Hides the pick-up pile's full sign once a package has left a full pile.
    void HideMaxPackage();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

private:
    void ShowUpState();
    void PackStep();
    void NewPackage();
    void MoveFoodIntoPackage();
    void CompletePackage();
    engine::Routine CoolDown();
    engine::Routine FoodLanded(engine::Ref<engine::GameObject> item, engine::Ref<engine::GameObject> box);
    engine::Routine TakeRotation(engine::Ref<engine::GameObject> item, float delay);
    engine::Animator* PackerAnimator() const;
    void StopPacker();
    static void Show(const engine::Ref<engine::GameObject>& go, bool on);

};

}  // namespace game
