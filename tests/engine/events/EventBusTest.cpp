/*
 * Checks who is called, in what order and with which value when an event is raised, including when
 * listeners change the bus in the middle of a raise. Each listener appends a word to a shared
 * list, and the tests compare that list with the expected sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/events/EventBus.h"

using namespace engine;

namespace {

// The bus is a single instance that outlives each test, while the listeners capture the fixture
// and test locals by reference. Clearing on both sides keeps a test from meeting earlier listeners
// or leaving dangling ones behind.
class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override { bus.Clear(); }
    void TearDown() override { bus.Clear(); }
    EventBus& bus = EventBus::Instance();
    std::vector<std::string> calls;
};

TEST_F(EventBusTest, ListenersRunInSubscriptionOrderAndSeeTheValue) {
    bus.AddListener("SetWork", [&] { calls.push_back("a"); });
    // Writes the value as tenths: 0.4 gives "b4", and a raise without a value gives "b0".
    bus.AddListener("SetWork", [&](float v) { calls.push_back("b" + std::to_string(static_cast<int>(v * 10))); });
    bus.AddListener("SetWork", [&] { calls.push_back("c"); });
    bus.AddListener("ShowText", [&] { calls.push_back("other"); });

    bus.Raise("SetWork");
    bus.Raise("SetWork", 0.4f);
    bus.Raise("nobody listens");

    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b0", "c", "a", "b4", "c"}));
}

TEST_F(EventBusTest, OwnerBoundListenerGoesWithItsOwner) {
    World w;
    GameObject* staff = w.CreateGameObject("Staff");
    Component* owner = staff->AddComponent<Component>();
    bus.AddListener("UpdateStaffLevel", owner, [&] { calls.push_back("staff"); });
    bus.AddListener("UpdateStaffLevel", [&] { calls.push_back("free"); });

    bus.Raise("UpdateStaffLevel");
    w.Destroy(staff);
    bus.Raise("UpdateStaffLevel");  // still there until the end of the frame
    w.Step(1 / 60.f);
    bus.Raise("UpdateStaffLevel");

    EXPECT_EQ(calls, (std::vector<std::string>{"staff", "free", "staff", "free", "free"}));
    EXPECT_EQ(bus.ListenerCount("UpdateStaffLevel"), 1u);
}

TEST_F(EventBusTest, ChangesDuringARaiseDoNotBreakIt) {
    // Captured by reference because the id is known only after the first listener, which uses it,
    // has been added.
    ListenerId second = 0;
    bus.AddListener("e", [&] {
        calls.push_back("first");
        bus.RemoveListener("e", second);                            // not yet called: skipped
        bus.AddListener("e", [&] { calls.push_back("added"); });  // waits for the next raise
    });
    second = bus.AddListener("e", [&] { calls.push_back("second"); });
    bus.AddListener("e", [&] { calls.push_back("third"); });

    bus.Raise("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

    calls.clear();
    bus.Raise("e");
    // The first listener runs again here: its removal finds nothing, and the new "added" it
    // subscribes waits once more, so a single "added" shows.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "added"}));
}

// Clear also drops the listener that is running, so the second raise finds nobody and "clears"
// appears once.
TEST_F(EventBusTest, ClearDuringARaiseStopsTheRest) {
    bus.AddListener("loading", [&] {
        calls.push_back("clears");
        bus.Clear();
    });
    bus.AddListener("loading", [&] { calls.push_back("late"); });
    bus.Raise("loading", 0.9f);
    bus.Raise("loading", 1.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"clears"}));
    EXPECT_EQ(bus.ListenerCount("loading"), 0u);
}

TEST_F(EventBusTest, RemoveNeedsTheRightEventAndId) {
    ListenerId id = bus.AddListener("FlushedMoney", [&] { calls.push_back("x"); });
    EXPECT_FALSE(bus.RemoveListener("ShowText", id));
    // The event is right but the id was not handed out in this test; after the real removal below,
    // the same id fails too.
    EXPECT_FALSE(bus.RemoveListener("FlushedMoney", id + 1000));
    EXPECT_TRUE(bus.RemoveListener("FlushedMoney", id));
    EXPECT_FALSE(bus.RemoveListener("FlushedMoney", id));
    bus.Raise("FlushedMoney");
    EXPECT_TRUE(calls.empty());
}

}  // namespace
