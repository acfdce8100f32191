#pragma once
// The special-order state for the headless runner's state dump:
//   specialOrder {IsUnLockSpecialOrder, CreatTime, IsCreat, CreatLevel, SpecialOrderType,
//                 deliveryTime, CanSell, BurgerNum: the stored keys (the two clocks as they
//                 run), customerInScene: a special customer or big eater is in the scene,
//                 completed: {"1": n, "2": n} orders paid in this run by kind}
#include <nlohmann/json.hpp>

namespace game {

nlohmann::ordered_json SpecialOrderDump();

}  // namespace game
