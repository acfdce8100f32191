/*
 * Looks up table values by step, keeps the current component reachable through instance, and lists
 * its tunable values for the engine's describer.
 */
#include "game/state/ValueTemplate.h"

#include <algorithm>

namespace game {

int ValueTemplate::StepValue(const std::vector<int>& table, int step) {
    // Without this, last would be -1 and clamp would get an upper bound below its lower one.
    if (table.empty()) return 0;
    int last = static_cast<int>(table.size()) - 1;
    // With three entries, step 5 reads the last and step -2 the first.
    return table[std::clamp(step, 0, last)];
}

void ValueTemplate::Awake() { instance = this; }

void ValueTemplate::OnDestroy() {
    // Another component may have taken over instance since; only the current holder clears it.
    if (instance.get() == this) instance.Reset();
}

void ValueTemplate::Describe(engine::Describer& d) {
    d("burgerPrice", burgerPrice)("profitsLevelRatio", profitsLevelRatio)("vipBurgerPrice", vipBurgerPrice)(
        "vipProfitsLevelRatio", vipProfitsLevelRatio)("tipRandomMin", tipRandomMin)("tipRandomMax", tipRandomMax)(
        "carBasePrice", carBasePrice)("carLevelRatio", carLevelRatio)("vipCarBasePrice", vipCarBasePrice)(
        "vipCarLevelRatio", vipCarLevelRatio)("orderPrice", orderPrice)("orderLevelRatio", orderLevelRatio)(
        "specialCusotmerMoney", specialCusotmerMoney)("moneyNum", moneyNum);
}

}  // namespace game
