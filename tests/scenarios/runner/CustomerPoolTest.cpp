// The fully built restaurant 1 played by the bot: customers come back through the pool. Each
// visit of a reused customer starts as a new customer would and goes the whole road (line,
// counter, chair, meal, door), and the pool makes no more walkers of a kind (customers, VIPs,
// cars, special customers) than were ever out at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bot/run/FullyBuilt.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "game/dining/CostumerController.h"
#include "game/dining/CounterController.h"
#include "scenarios/runner/RunnerKit.h"

namespace {

using game::CostumerController;
using game::CounterController;

// What one customer object went through, visit by visit.
struct Visits {
    int started = 0;    // times it came out of the pool (or was made)
    int finished = 0;   // visits that ended at the door, after a chair
    bool out = false;   // in the restaurant at the last look
    bool sat = false;   // this visit reached a chair
    std::vector<std::string> stale;  // what a visit started with that a new customer has not
};

std::vector<std::string> Leftovers(CostumerController& c) {
    std::vector<std::string> found;
    auto note = [&](bool bad, const char* what) {
        if (bad) found.push_back(what);
    };
    note(c.carryCount != 0 || !c.carry.Empty(), "food");
    note(c.hand && c.hand->childCount() != 0, "items in hand");
    note(c.tray && c.tray->activeSelf(), "tray");
    note(c.seat.get() != nullptr || c.table.get() != nullptr, "seat");
    note(c.isToTable || c.isLeaving, "flags");
    if (engine::Animator* a = c.animator.get()) {
        for (const char* pose : {"Sit", "SofaSit", "BarSit"}) note(a->GetBool(pose), "seated pose");
        note(a->GetFloat("Carry") != 0.f, "carry pose");
    }
    // Its agent was just sent to the line; the crowd has not moved it yet.
    note(c.meshAgent && c.meshAgent->velocity() != engine::Vector3(0.f), "agent velocity");
    return found;
}

TEST(CustomerPool, ReusedCustomersGoTheWholeRoadAndThePoolStaysAtThePeak) {
    const double seconds = runnertest::kFullLength ? 1800 : 600;
    const std::string dir = runnertest::ScratchDir();
    const bot::RunSettings s = runnertest::Settings(dir, "Game_1", true);
    ASSERT_TRUE(bot::SaveFullyBuilt(dir, s));
    auto run = runnertest::Open(s);
    run->bot()->SetLastRestaurant(1);  // it stays in the built restaurant

    std::map<const CostumerController*, Visits> seen;
    // Every walker has a body; by pool key, the most out at once.
    const std::vector<std::string> keys = {CounterController::kCustomerKey, CounterController::kVipKey,
                                           "Prefabs/Car/Car01",  "Prefabs/Car/Car02",
                                           "Prefabs/Car/CarVIP01", "Prefabs/Car/CarVIP02",
                                           "SpecialCostumer(Clone)", "BigStomachKing(Clone)"};
    std::map<std::string, size_t> peak;
    const long frames = static_cast<long>(seconds * s.fps);
    for (long f = 0; f < frames; ++f) {
        run->StepFrame();
        // Customer objects, parked ones included, and which of them are out now.
        std::vector<CostumerController*> all = run->world().FindObjectsOfType<CostumerController>(true);
        std::map<std::string, size_t> out;
        for (engine::Rigidbody* body : run->world().FindObjectsOfType<engine::Rigidbody>())
            if (std::find(keys.begin(), keys.end(), body->gameObject()->name) != keys.end())
                ++out[body->gameObject()->name];
        for (auto& [key, n] : out) peak[key] = std::max(peak[key], n);
        for (CostumerController* c : all) {
            // The prefab store's templates are customers too, never out.
            const std::string& key = c->gameObject()->name;
            if (key != CounterController::kCustomerKey && key != CounterController::kVipKey) continue;
            Visits& v = seen[c];
            const bool isOut = c->gameObject()->activeInHierarchy();
            if (isOut && !v.out) {  // a visit begins: it must start clean
                ++v.started;
                for (const std::string& what : Leftovers(*c))
                    v.stale.push_back("visit " + std::to_string(v.started) + ": " + what);
                v.sat = false;
            }
            if (isOut && !v.sat && c->seat && c->transform()->parent() == c->seat.get()) {
                v.sat = true;
            }
            if (!isOut && v.out && v.sat) ++v.finished;
            v.out = isOut;
        }
    }

    int reusedRoads = 0;
    for (auto& [c, v] : seen) {
        EXPECT_TRUE(v.stale.empty()) << v.stale.front();
        if (v.started >= 2 && v.finished >= 2) ++reusedRoads;
    }
    EXPECT_GT(reusedRoads, 0) << "no customer object went the whole road twice";
    EXPECT_GT(peak[CounterController::kCustomerKey], 0u);
    EXPECT_GT(peak["Prefabs/Car/Car01"] + peak["Prefabs/Car/Car02"], 0u);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_LE(engine::ObjectPool::Instance().MadeCount(key), peak[key])
            << "the pool made more than were ever out at once";
    }
}

}  // namespace
