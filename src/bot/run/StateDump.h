#pragma once
// The state dump of a headless run: what a tester wants to read after it.
//
//   scene, time (game seconds), money, levelCount (the save file's; null without one), unlocked (stations at level 1 or more),
//   nodes [{stageType (by name), level, maxLevel, spentMoney}], upgrades {the six levels},
//   customersCreated (the preference key "total"), customersServed (during this run),
//   piles [{key, count}], staff (staff members in the restaurant), offline {seconds
//   collected here, offer, open (the popup is showing)}; a headless run adds
//   firstCustomerServedAt (game seconds, null while nobody was served)
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace bot {

nlohmann::ordered_json BuildStateDump(engine::World& world, double gameSeconds, int customersServed);
std::string ProgressLine(engine::World& world, double gameSeconds, int customersServed);
// Stations of the scene at level 1 or more.
int UnlockedCount(engine::World& world);
// Money paid into the stations so far: the prices of the levels bought and what lies on pads.
int InvestedMoney(engine::World& world);

}  // namespace bot
