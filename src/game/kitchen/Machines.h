#pragma once
// The four food machines. They share FoodMachine's steps and differ in this table:
//
//   class                      pool key           pile                          badges  guide hold
//   BurgerMachineController    "Prefabs/Burger"   left/right, floor(n/2) x 0.3  yes     yes
//   CoffeeMachineController    "Prefabs/Coffee1"  left/right, floor(n/2) x 0.3  no      no
//   DonutMachineController     "Prefabs/Doughnut" left/right, floor(n/2) x 0.35 no      no
//   PizzaMachineController     "Prefabs/Pizza"    one anchor, n x 0.2           no      no
#include "game/kitchen/FoodMachine.h"
#include "game/kitchen/SetState.h"

namespace game {

class BurgerMachineController : public ColumnMachine {
public:
    BurgerMachineController() : ColumnMachine(Kind{"Prefabs/Burger", 0.3f, true}) {}

    engine::Ref<SetState> setState;  // may be absent

    static constexpr float kBadgeDelay = 0.1f;

    // Badges for the next upgrade: slot 0 Time, slot 1 Max; left as they are once the
    // node has reached its last level.
    void ShowUpState();
    void Describe(engine::Describer& d) override;

protected:
    void AfterLevelUp() override;
};

class CoffeeMachineController : public ColumnMachine {
public:
    CoffeeMachineController() : ColumnMachine(Kind{"Prefabs/Coffee1", 0.3f, false}) {}
};

class DonutMachineController : public ColumnMachine {
public:
    DonutMachineController() : ColumnMachine(Kind{"Prefabs/Doughnut", 0.35f, false}) {}
};

class PizzaMachineController : public FoodMachine {
public:
    PizzaMachineController() : FoodMachine(Kind{"Prefabs/Pizza", 0.2f, false}) {}

    engine::Ref<engine::Transform> pizzaPos;  // the one column of the pile

    void Describe(engine::Describer& d) override;

protected:
    void Place(engine::GameObject* item, int n) override;
};

}  // namespace game
