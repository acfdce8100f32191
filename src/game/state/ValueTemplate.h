#pragma once
// The economy values of one restaurant: prices per item, tips, drive-thru prices and the
// reward tables. Every restaurant scene carries one; stations read it through `instance`
// when they compute a price, so a profit upgrade applies from the next price on.
#include <vector>

#include "engine/core/Component.h"

namespace game {

class ValueTemplate : public engine::Component {
public:
    inline static engine::Ref<ValueTemplate> instance;

    int burgerPrice = 0;           // normal customer, per item
    int profitsLevelRatio = 0;     // added per profit level to a normal item and to each tip
    int vipBurgerPrice = 0;        // VIP customer, per item
    int vipProfitsLevelRatio = 0;  // added per profit level to a VIP item
    int tipRandomMin = 0;          // tip drawn from [min, max)
    int tipRandomMax = 0;
    int carBasePrice = 0;          // drive-thru order: base and per drive-thru level
    int carLevelRatio = 0;
    int vipCarBasePrice = 0;
    int vipCarLevelRatio = 0;
    int orderPrice = 0;            // kept with the scene data; no logic reads them
    int orderLevelRatio = 0;
    std::vector<int> specialCusotmerMoney;  // special-order reward by reward step
    std::vector<int> moneyNum;              // money boost by boost step

    // Price of one item for a normal or a VIP customer at profit level `profitsLevel`.
    int BurgerPrice(int profitsLevel) const { return burgerPrice + profitsLevel * profitsLevelRatio; }
    int VipBurgerPrice(int profitsLevel) const { return vipBurgerPrice + profitsLevel * vipProfitsLevelRatio; }
    // Tip of a table for the random part `r` (drawn by the table in [tipRandomMin, tipRandomMax)).
    int Tip(int r, int profitsLevel) const { return r + profitsLevel * profitsLevelRatio; }
    // Drive-thru order at drive-thru level `level`.
    int CarPrice(int level) const { return carBasePrice + level * carLevelRatio; }
    int VipCarPrice(int level) const { return vipCarBasePrice + level * vipCarLevelRatio; }
    // Reward tables indexed by a step counter; steps past the end use the last entry,
    // and an empty table (a scene without the data) pays 0.
    static int StepValue(const std::vector<int>& table, int step);
    int MoneyBoost(int step) const { return StepValue(moneyNum, step); }
    int SpecialOrderReward(int step) const { return StepValue(specialCusotmerMoney, step); }

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
