/*
 * Exercises the shared helpers against a real world and two small scenes, Hall and Yard: delayed
 * calls, lookup of scene roots, time stamps, singleton bases and scene loading. Much of this hangs
 * on what a scene change destroys: a delay host goes with its scene, while an automatic singleton
 * stays. The fixture points the global asset root at the test data, and on the way out resets it
 * and clears the event bus.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "game/common/CommonTools.h"
#include "game/common/DelayProcessor.h"
#include "game/common/SceneMgr.h"
#include "game/common/Singletons.h"

using game::CommonTools;
using game::DelayProcessor;

namespace {

struct SceneFixture : ::testing::Test {
    SceneFixture() { engine::Assets::SetRoot(std::string(SNACK_SOURCE_DIR) + "/tests/game/common/data"); }
    ~SceneFixture() override {
        engine::Assets::SetRoot("");
        // A test's listener captures a local vector by reference; left on the bus, it would write
        // to a dead object at the next event.
        engine::EventBus::Instance().Clear();
    }
    engine::World world;
};

// Counts by name among the root objects, so a second host would show up even if lookups kept
// returning the first.
int HostCount(engine::World& w) {
    int n = 0;
    for (auto* go : w.RootObjects())
        if (go->name == "_DelayProcessor") ++n;
    return n;
}

}  // namespace

using DelayProcessorTest = SceneFixture;

// Calls finish in order of their delays, not in the order they were made. At 0.15 s neither has
// run, at 0.3 s the second has, and at 0.6 s both have.
TEST_F(DelayProcessorTest, CallsShareOneHostAndRunAfterTheirDelay) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Hall"));
    std::vector<int> ran;
    DelayProcessor::DelayProcess(0.5f, [&] { ran.push_back(1); });
    DelayProcessor::DelayProcess(0.2f, [&] { ran.push_back(2); });
    DelayProcessor::DelayProcess(0.1f, nullptr);  // nothing to run: harmless
    EXPECT_EQ(HostCount(world), 1);
    ASSERT_TRUE(CommonTools::FindSceneRoot("_DelayProcessor"));
    // The calls share the component as well as the object; three requests do not add three
    // processors.
    EXPECT_EQ(CommonTools::FindSceneRoot("_DelayProcessor")->GetComponents<DelayProcessor>().size(), 1u);

    world.Run(0.15f);
    EXPECT_TRUE(ran.empty());
    world.Run(0.15f);
    EXPECT_EQ(ran, std::vector<int>{2});
    world.Run(0.3f);
    EXPECT_EQ(ran, (std::vector<int>{2, 1}));
}

TEST_F(DelayProcessorTest, DelaysRunInGameTimeAndEndWithTheirScene) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Hall"));
    int ran = 0;
    world.time.timeScale = 0;  // a full-screen ad is showing
    DelayProcessor::DelayProcess(0.1f, [&] { ++ran; });
    // A full second of frames passes, ten times the delay, but with the time scale at 0 none of it
    // counts.
    world.Run(1.f);
    EXPECT_EQ(ran, 0);
    world.time.timeScale = 1;
    // Loading another scene destroys the host and the call waiting on it, so that call does not
    // run even though time moves again.
    ASSERT_TRUE(engine::SceneManager::LoadScene("Yard"));
    world.Run(1.f);
    EXPECT_EQ(ran, 0);
    // The new scene gets its own host.
    DelayProcessor::DelayProcess(0.1f, [&] { ++ran; });
    world.Run(0.2f);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(HostCount(world), 1);
}

using CommonToolsScene = SceneFixture;

TEST_F(CommonToolsScene, FindSceneRootSearchesOnlyTheActiveScenesRoots) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Hall"));
    engine::GameObject* kept = world.CreateGameObject("Kept");
    // This moves the object out of the active scene, which is why the lookup below no longer finds
    // it.
    engine::SceneManager::DontDestroyOnLoad(kept);
    // A child is in the active scene but is not a root, so its name is not found either.
    world.CreateGameObject("Child", world.FindRoot("Floor")->transform());
    EXPECT_EQ(CommonTools::FindSceneRoot("Floor"), world.FindRoot("Floor"));
    EXPECT_EQ(CommonTools::FindSceneRoot("Kept"), nullptr);
    EXPECT_EQ(CommonTools::FindSceneRoot("Child"), nullptr);
    EXPECT_EQ(CommonTools::FindSceneRoot("Nothing"), nullptr);
}

TEST(CommonTools, TimeStamps) {
    using namespace std::chrono;
    EXPECT_EQ(CommonTools::DefaultTimeStamp(), 0);
    auto t = system_clock::from_time_t(1700000000) + milliseconds(900);
    EXPECT_EQ(CommonTools::ConvertTimeStamp(t), 1700000000);  // truncated, not rounded
    // Truncation goes towards zero: -1.5 s becomes -1, where rounding down would give -2.
    EXPECT_EQ(CommonTools::ConvertTimeStamp(system_clock::from_time_t(0) - milliseconds(1500)), -1);
    EXPECT_EQ(CommonTools::ConvertDateTime(1700000000), system_clock::from_time_t(1700000000));
    EXPECT_EQ(CommonTools::ConvertDateTime(0), CommonTools::DefaultDateTime());

    std::tm noon{};
    // The year counts from 1900 and the month from 0, so this is 10 March 2024.
    noon.tm_year = 124;
    noon.tm_mon = 2;
    noon.tm_mday = 10;
    noon.tm_hour = 12;
    // A negative value lets mktime work out whether summer time applies.
    noon.tm_isdst = -1;
    auto midday = system_clock::from_time_t(std::mktime(&noon));
    // The start is local noon, so 11 hours later is 23:00 on the same day and 13 hours later is
    // 01:00 on the next.
    EXPECT_TRUE(CommonTools::IsSameDay(midday, midday + hours(11)));
    EXPECT_FALSE(CommonTools::IsSameDay(midday, midday + hours(13)));
    // 365 days on, the day and month are the same again and only the year differs, so the year has
    // to be compared too.
    EXPECT_FALSE(CommonTools::IsSameDay(midday, midday + hours(24 * 365)));
}

namespace {
class Counted : public game::SingleMono<Counted> {};
class Auto : public game::SingleAutoMono<Auto> {
public:
    // Asking for the instance inside Awake checks that it is already registered by then; otherwise
    // the call could return null or create another.
    void Awake() override { seenInAwake = GetInstance(); }
    Auto* seenInAwake = nullptr;
};
struct Plain : game::BaseManager<Plain> {
    int value = 0;
};
}  // namespace

TEST_F(CommonToolsScene, SingletonBases) {
    // This base creates nothing by itself: the pointer is null until a component is added and null
    // again once it is destroyed.
    EXPECT_EQ(Counted::GetInstance(), nullptr);
    auto* c = world.CreateGameObject("C")->AddComponent<Counted>();
    EXPECT_EQ(Counted::GetInstance(), c);
    world.DestroyImmediate(c->gameObject());
    EXPECT_EQ(Counted::GetInstance(), nullptr);

    // Here the first request creates the object, named after the class.
    Auto* a = Auto::GetInstance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->seenInAwake, a);
    EXPECT_EQ(a->gameObject()->name, "Auto");
    EXPECT_EQ(Auto::GetInstance(), a);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Hall"));
    EXPECT_EQ(Auto::GetInstance(), a);  // kept across loads

    // The plain base needs no world object. It hands out a reference, so the value written here is
    // seen by the next call.
    Plain::GetInstance().value = 4;
    EXPECT_EQ(Plain::GetInstance().value, 4);
}

using SceneMgrTest = SceneFixture;

// The action runs before LoadScene returns, with the new scene already active. If the load fails
// the action is dropped and the current scene stays.
TEST_F(SceneMgrTest, LoadSceneThenAction) {
    std::string seen;
    game::SceneMgr::GetInstance().LoadScene("Hall", [&] { seen = engine::SceneManager::GetActiveScene().name; });
    EXPECT_EQ(seen, "Hall");
    bool ran = false;
    game::SceneMgr::GetInstance().LoadScene("NoSuchScene", [&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Hall");
}

TEST_F(SceneMgrTest, BackgroundLoadRaisesLoadingEachFrameUntilDone) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Hall"));
    std::vector<float> progress;
    engine::EventBus::Instance().AddListener("loading", [&](float p) { progress.push_back(p); });
    game::SceneMgr::GetInstance().LoadScenceAsy("Yard");
    // The load advances with the frames; the limit of 20 keeps one that never finishes from
    // hanging the test.
    for (int i = 0; i < 20 && engine::SceneManager::GetActiveScene().name != "Yard"; ++i) world.Step(1.f / 60.f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Yard");
    // At least two reports are needed for the comparison of neighbours below to check anything.
    ASSERT_GE(progress.size(), 2u);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_LE(progress.back(), 1.f);
    const size_t raised = progress.size();
    world.Run(0.2f);
    EXPECT_EQ(progress.size(), raised);  // quiet once done
}
