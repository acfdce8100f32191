/*
 * Adds what sets two of the machines apart: the burger machine's upgrade badges, shown shortly
 * after each level-up, and the pizza machine's single column.
 */
#include "game/kitchen/Machines.h"

#include "game/stations/StageNode.h"

namespace game {

void BurgerMachineController::AfterLevelUp() {
    if (setState) Invoke("ShowUpState", kBadgeDelay, [this] { ShowUpState(); });
}

// The reference is tested again because this runs after a delay. A machine without a node has no
// last level and gets its badges every time.
void BurgerMachineController::ShowUpState() {
    if (!setState) return;
    if (stageNode && stageNode->currentLevel >= stageNode->maxLevel) return;
    setState->ResetUpStete(0, UpStateType::Time);
    setState->ResetUpStete(1, UpStateType::Max);
}

void BurgerMachineController::Describe(engine::Describer& d) {
    ColumnMachine::Describe(d);
    d("setState", setState);
}

// Height follows the count alone, so n = 3 lies at 0.6 and taking an item needs no correction.
void PizzaMachineController::Place(engine::GameObject* item, int n) {
    item->transform()->SetParent(pizzaPos.get(), false);
    item->transform()->SetLocalPosition({0.f, static_cast<float>(n) * kind().heightStep, 0.f});
    item->transform()->SetLocalRotation(engine::QuatIdentity());
}

void PizzaMachineController::Describe(engine::Describer& d) {
    FoodMachine::Describe(d);
    d("pizzaPos", pizzaPos);
}

}  // namespace game
