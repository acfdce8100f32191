/*
 * Checks how routines wait, nest and stop, and how types that were never registered are named in
 * messages. Loader and a local Stopper start coroutines on a World; the tests step it and read
 * back logs, poll counts and the scheduler's number of live routines. StartCoroutine runs a
 * routine up to its first real wait at once, so some effects are checked before any frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

struct Loader : Component {
    bool done = false;
    int polls = 0;
    std::vector<std::string> log;
    RoutineHandle inner;
    Routine WaitForLoad() {
        log.push_back("begin");
        // The second function is called for each frame spent waiting, after the condition has been
        // found false.
        co_await WaitUntil([this] { return done; }, [this] { ++polls; });
        log.push_back("loaded@" + std::to_string(Time::frameCount()));
    }
    Routine Parent() {
        co_await Child();
        log.push_back("parent after child");
    }
    Routine Child() {
        co_await Wait(1.0);
        log.push_back("child");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    World w;
    // Made from w, so it has to stay declared after it.
    Loader* loader = w.CreateGameObject("loader")->AddComponent<Loader>();
};

TEST_F(RoutineTest, WaitUntilGoesOnInTheFirstRoutineStepAfterItsConditionHolds) {
    loader->done = true;  // already true: no wait at all
    loader->StartCoroutine(loader->WaitForLoad());
    EXPECT_EQ(loader->log, (std::vector<std::string>{"begin", "loaded@0"}));
    EXPECT_EQ(loader->polls, 0);

    loader->log.clear();
    loader->done = false;
    RoutineHandle h = loader->StartCoroutine(loader->WaitForLoad());
    EXPECT_EQ(loader->polls, 1);  // the per-frame call runs before the first wait, as in a loop
    w.Run(3 / 60.f);
    // One poll at the start and one in each of three frames make 4. The condition then holds in
    // frame 4, which logs "loaded@4" without another poll.
    EXPECT_EQ(loader->polls, 4);
    EXPECT_TRUE(loader->IsRunning(h));
    loader->done = true;
    w.Step(1 / 60.f);
    EXPECT_FALSE(loader->IsRunning(h));
    EXPECT_EQ(loader->log.back(), "loaded@4");
    EXPECT_EQ(loader->polls, 4);  // not called once the condition holds
}

TEST_F(RoutineTest, ARoutineStoppedFromItsWaitingCallEndsThere) {
    RoutineHandle h;
    int polls = 0;
    struct Stopper : Component {
        // Both are taken by reference: the first poll comes inside StartCoroutine, before h is
        // assigned, and the third has to see the assigned handle.
        Routine Run(int& polls, RoutineHandle& self) {
            co_await WaitUntil([] { return false; }, [&] {
                if (++polls == 3) StopCoroutine(self);
            });
        }
    };
    auto* s = loader->gameObject()->AddComponent<Stopper>();
    h = s->StartCoroutine(s->Run(polls, h));
    w.Run(10 / 60.f);
    // One poll at the start and two in the first two frames; the remaining eight frames add none.
    EXPECT_EQ(polls, 3);
    EXPECT_FALSE(s->IsRunning(h));
    EXPECT_EQ(w.scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItWaitsFor) {
    RoutineHandle parent = loader->StartCoroutine(loader->Parent());
    // A child being waited for counts as a routine of its own beside its parent.
    EXPECT_EQ(w.scheduler().RoutineCount(), 2u);
    loader->StopCoroutine(parent);
    EXPECT_EQ(w.scheduler().RoutineCount(), 0u);
    w.Run(2.f);
    EXPECT_TRUE(loader->log.empty());

    loader->StartCoroutine(loader->Parent());
    w.Run(1.1f);
    EXPECT_EQ(loader->log, (std::vector<std::string>{"child", "parent after child"}));
}

}  // namespace

namespace snacktest {
// Kept in a named namespace, so the test can expect a plain qualified name.
struct Unlisted : engine::Component {};
}  // namespace snacktest

namespace {

TEST(TypeNames, MessagesNameUnregisteredTypesAsWritten) {
    World w;
    auto* c = w.CreateGameObject("odd")->AddComponent<snacktest::Unlisted>();
    EXPECT_EQ(c->TypeName(), "snacktest::Unlisted");
    Ref<snacktest::Unlisted> ref;
    // The slot's Ref is null, so the kind has to come from the type and not from an object.
    RefSlotOf<snacktest::Unlisted> slot(ref);
    EXPECT_STREQ(slot.TargetKind(), "snacktest::Unlisted");
}

}  // namespace
