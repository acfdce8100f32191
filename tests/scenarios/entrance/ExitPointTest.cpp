// In each restaurant the bot plays, leaving customers walk out to the counter's exit point,
// off the entrance path, and are removed there: not where new customers appear, and not
// somewhere inside (an exit the navigation floor cannot reach would leave them standing
// and removed on the spot).
#include <gtest/gtest.h>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/dining/CostumerController.h"
#include "game/dining/CounterController.h"
#include "scenarios/runner/RunnerKit.h"

namespace {

TEST(ExitPoint, LeaversOfEveryRestaurantAreRemovedAtTheExitPoint) {
    for (const char* scene : {"Game_1", "Game_2", "Game_3"}) {
        auto run = runnertest::Open(runnertest::Settings(runnertest::ScratchDir(scene), scene, true));
        engine::World& world = run->world();
        // The counter wakes once the bot has built it.
        for (int frame = 0; frame < 60 * 120 && !game::CounterController::Instance; ++frame) run->StepFrame();
        game::CounterController* counter = game::CounterController::Instance.get();
        ASSERT_NE(counter, nullptr) << scene;
        ASSERT_TRUE(counter->exitPos && counter->birthPos) << scene;
        const engine::Vector3 exit = counter->exitPos->position(), birth = counter->birthPos->position();
        EXPECT_GT(glm::distance(exit, birth), 3.f) << scene << ": the exit is clear of the spawn point";

        // Where each leaver was last seen, by object, until it is gone.
        std::map<const engine::GameObject*, engine::Vector3> leaving;
        int removed = 0;
        for (int frame = 0; frame < 60 * 240 && removed < 5; ++frame) {
            run->StepFrame();
            std::map<const engine::GameObject*, engine::Vector3> now;
            for (auto* c : world.FindObjectsOfType<game::CostumerController>())
                if (c->isLeaving) now[c->gameObject()] = c->transform()->position();
            for (const auto& [go, at] : leaving) {
                if (now.count(go)) continue;
                ++removed;
                EXPECT_LT(glm::distance(at, exit), 0.8f) << scene << ": a leaver was removed at " << at.x << ", "
                                                         << at.z;
            }
            leaving = std::move(now);
        }
        EXPECT_GE(removed, 5) << scene << ": customers ate and left";
    }
}

}  // namespace
