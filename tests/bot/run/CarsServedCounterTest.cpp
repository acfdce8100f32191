// The run's count of drive-thru cars over the windows it visits.
#include <gtest/gtest.h>

#include "bot/run/CarsServedCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/drivethru/DriveCarCounterController.h"

namespace {

using game::DriveCarCounterController;

// A window that is never brought up (its object stays hidden), made the current one.
DriveCarCounterController* OpenWindow(engine::World& world, int served) {
    engine::GameObject* go = world.CreateGameObject("DriveThru");
    go->SetActive(false);
    auto* window = go->AddComponent<DriveCarCounterController>();
    window->carsServed = served;
    DriveCarCounterController::Instance = window;
    return window;
}

TEST(CarsServedCounter, KeepsTheCarsOfEveryWindowOfTheRun) {
    engine::World world;
    bot::CarsServedCounter counter;
    counter.Observe();
    EXPECT_EQ(counter.count(), 0);  // no window yet

    DriveCarCounterController* first = OpenWindow(world, 2);
    counter.Observe();
    first->carsServed = 3;
    counter.Observe();
    EXPECT_EQ(counter.count(), 3);

    // The next restaurant's window often takes the memory the last one freed: it is still
    // another window, whose count starts again from its own 0.
    world.DestroyImmediate(first->gameObject());
    counter.Observe();
    EXPECT_EQ(counter.count(), 3);  // no window between the two
    DriveCarCounterController* second = OpenWindow(world, 0);
    counter.Observe();
    second->carsServed = 1;
    counter.Observe();
    EXPECT_EQ(counter.count(), 4);

    world.DestroyImmediate(second->gameObject());
    OpenWindow(world, 5);
    counter.Observe();
    EXPECT_EQ(counter.count(), 9);
    DriveCarCounterController::Instance.Reset();
}

}  // namespace
