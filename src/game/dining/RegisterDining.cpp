/*
 * Binds each dining component type to the string key by which the component registry knows it.
 */
#include "game/dining/RegisterDining.h"

#include "engine/core/ComponentRegistry.h"
#include "game/dining/CostumerController.h"
#include "game/dining/CounterController.h"
#include "game/dining/DoorOpen.h"
#include "game/dining/SellingAreaController.h"
#include "game/dining/SimpleQueue.h"
#include "game/dining/TableController.h"
#include "game/dining/TrashBoxController.h"

namespace game {

void RegisterDiningComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    // Each key is spelled exactly like its class. Data that names a component depends on that
    // spelling, so renaming a class must not silently change its key.
    r.Register<CounterController>("CounterController");
    r.Register<SellingAreaController>("SellingAreaController");
    r.Register<CostumerController>("CostumerController");
    r.Register<TableController>("TableController");
    r.Register<TrashBoxController>("TrashBoxController");
    r.Register<DoorOpen>("DoorOpen");
    // Not a duplicate of CostumerController above: the two spellings are separate classes with
    // separate keys.
    r.Register<CustomerController>("CustomerController");
    r.Register<CustomerCreater>("CustomerCreater");
    r.Register<CustomerMovement>("CustomerMovement");
    r.Register<CustomerPickUpMeals>("CustomerPickUpMeals");
}

}  // namespace game
