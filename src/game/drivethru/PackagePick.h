#pragma once
// One of the packing table's two points. The one named "PackageTableStorage" is the
// intake: the player and staff drop food there. Any other name (the scene's
// "PackageTablePickup") is the pick-up point: finished packages are taken there, and it
// offers itself to the staff every 3 s while packages wait; a staff member who filled its
// hands there, or emptied the pile, is sent on to the drive-thru window.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/kitchen/KitchenLinks.h"
#include "game/player/ItemStack.h"

namespace engine {
class Collider;
}

namespace game {

class CarryItemCtrl;
class PackageTableController;

class PackagePick : public engine::Component, public IPackageIntake {
public:
    inline static engine::Ref<PackagePick> instanceStorage;  // the intake point
    inline static engine::Ref<PackagePick> instancePickUp;   // the pick-up point

    static constexpr const char* kStorageName = "PackageTableStorage";
    static constexpr float kCoolDown = 0.05f;
    static constexpr float kOfferPeriod = 3.f;
    static constexpr float kIntakeStep = 0.3f;

    engine::Ref<engine::Transform> burgerPos;   // copied from the table
    engine::Ref<engine::Transform> packagePos;  // copied from the table
    engine::Ref<engine::Transform> aiTarget;    // where staff members stand
    engine::Ref<PackageTableController> packageTableController;
    ItemStack* humBurgerStack = nullptr;
    ItemStack* packageBurgerStack = nullptr;
    engine::Ref<engine::GameObject> item;  // the food item taken last
    float coolDown = 0.f;

    bool IsStorage() const { return gameObject()->name == kStorageName; }
    engine::Transform* AiTarget() const override { return aiTarget.get(); }
    // The 3-s offer of the pick-up point.
    void SetWork();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerStay(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

private:
    void Intake(CarryItemCtrl& carry);
    void PickUp(engine::GameObject* go);
    engine::Routine IntakeRoutine(engine::Ref<engine::GameObject> food);
    engine::Routine CoolDown();
};

}  // namespace game
