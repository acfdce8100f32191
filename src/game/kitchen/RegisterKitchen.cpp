/*
 * Registers the kitchen's component types under their class names, by which scenes find them. The
 * shared bases FoodMachine and ColumnMachine are left out, as they cannot be created on their own.
 */
#include "game/kitchen/RegisterKitchen.h"

#include "engine/core/ComponentRegistry.h"
#include "game/kitchen/Machines.h"
#include "game/kitchen/SetState.h"
#include "game/kitchen/UpState.h"

namespace game {

void RegisterKitchenComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<BurgerMachineController>("BurgerMachineController");
    r.Register<CoffeeMachineController>("CoffeeMachineController");
    r.Register<DonutMachineController>("DonutMachineController");
    r.Register<PizzaMachineController>("PizzaMachineController");
    r.Register<SetState>("SetState");
    r.Register<UpState>("UpState");
}

}  // namespace game
