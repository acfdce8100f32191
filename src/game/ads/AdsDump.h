#pragma once
// What the ads did and which boosts run, for the state dump:
//   "ads":    {"shown": 3, "rewarded": 1, "failed": 0}
//   "boosts": [{"kind": "Shoes", "secondsLeft": 74.5}]
#include <nlohmann/json.hpp>

namespace game {

nlohmann::ordered_json AdsDump();
nlohmann::ordered_json BoostsDump();

}  // namespace game
