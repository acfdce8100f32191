// Scene changes: background loading with held activation, what survives, notifications.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "SceneTestSupport.h"

namespace scenetest {
namespace {

// Drives scene changes through SceneManager and steps the fixture's world by hand, so each stage
// of a load can be looked at between frames. A LoadScene made between frames is checked as soon as
// it returns, while a background load or a call from a component's Update takes effect in a
// stepped frame. Refs taken before a change tell afterwards what is gone, because they turn false
// once their target is destroyed. Tests that need special scenes write JSON into a temporary
// folder and point Assets at it before loading.
class SceneChange : public SceneTest {};

TEST_F(SceneChange, HeldBackgroundLoadWaitsAtNinetyPercentUntilAllowed) {
    std::vector<std::string> loaded;
    scenes().AddLoadedListener([&](const std::string& n) { loaded.push_back(n); });
    ASSERT_TRUE(SceneManager::LoadScene("Kitchen"));
    Ref<GameObject> stove(world.FindRoot("Stove"));

    auto op = SceneManager::LoadSceneAsync("Shop");
    // Set before the first frame is stepped, so the load has no chance to activate by itself.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress, 0.0);
    Frames(1);
    EXPECT_GT(op->progress, 0.0);
    EXPECT_LT(op->progress, 0.9);  // more than one frame of work
    double last = op->progress;
    // Twenty frames leave ample time for the build. Progress may stand still in them but must not
    // fall back.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_DOUBLE_EQ(op->progress, 0.9);
    // Game code may compare with a float: 0.9f widens to about 0.89999998, just under the double
    // 0.9, so the held value passes this test too.
    EXPECT_GE(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);

    // Built but not up: the old scene runs on and sees nothing of the new one.
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Kitchen");
    EXPECT_TRUE(stove);
    EXPECT_EQ(world.FindRoot("Counter"), nullptr);
    EXPECT_TRUE(world.FindObjectsOfType<Walker>().empty());
    // SetUp zeroed the count and Shop's Counter has a Probe as well, so a 2 here would mean that
    // its Awake ran while activation was held.
    EXPECT_EQ(Probe::awakeCalls, 1);
    EXPECT_EQ(loaded, std::vector<std::string>{"Kitchen"});

    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->error.empty());
    EXPECT_DOUBLE_EQ(op->progress, 1.0);
    Scene active = SceneManager::GetActiveScene();
    EXPECT_EQ(active.name, "Shop");
    EXPECT_TRUE(active.IsValid());
    EXPECT_FALSE(stove);
    ASSERT_NE(world.FindRoot("Counter"), nullptr);
    // 7 comes from the scene file. A 0 would mean Awake ran before the fields were filled, and -1
    // that it did not run.
    EXPECT_EQ(On<Probe>("Counter")->countInAwake, 7);
    EXPECT_EQ(world.FindObjectsOfType<Walker>().size(), 2u);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Kitchen", "Shop"}));
}

TEST_F(SceneChange, FailedBackgroundLoadEndsWithTheOldSceneIntact) {
    TempAssets tmp;
    tmp.Write("scenes/Good.json", R"({"objects": [{"name": "Keep"}]})");
    tmp.Write("scenes/Bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    Assets::SetRoot(tmp.Root());
    ASSERT_TRUE(SceneManager::LoadScene("Good"));
    // Taken after Good is up, so the comparison at the end also catches objects that a half-built
    // Bad would leave in the world.
    const size_t objects = world.ObjectCount();

    LogCapture log;
    auto bad = SceneManager::LoadSceneAsync("Bad");
    auto badName = SceneManager::LoadSceneAsync("Bad-Name");
    // A malformed name fails within the call itself, so the operation is already done before a
    // frame is stepped.
    EXPECT_TRUE(badName->isDone);
    EXPECT_NE(badName->error.find("is not valid"), std::string::npos);
    Frames(10);
    EXPECT_TRUE(bad->isDone);
    // A failed load counts as done without having got to 0.9. Code that waits on progress alone
    // would wait forever; isDone and error tell the outcome.
    EXPECT_LT(bad->progress, 0.9);
    EXPECT_NE(bad->error.find("Bad.json: /X: unknown component type \"Nope\""), std::string::npos) << bad->error;
    EXPECT_TRUE(log.Contains("unknown component type \"Nope\""));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Good");
    EXPECT_EQ(world.ObjectCount(), objects);
}

TEST_F(SceneChange, KeptObjectsSurviveWhileTheOldSceneGoesWithItsTimersAndRoutines) {
    GameObject* early = world.CreateGameObject("Early");  // made before any scene
    ASSERT_TRUE(SceneManager::LoadScene("Kitchen"));
    const int kitchen = SceneManager::GetActiveScene().id;

    GameObject* keeper = world.CreateGameObject("Keeper");
    Ticker* kt = keeper->AddComponent<Ticker>();
    GameObject* keptChild = world.CreateGameObject("KeptChild", keeper->transform());
    // Only the root is marked. KeptChild survives the change because it hangs below Keeper.
    SceneManager::DontDestroyOnLoad(keeper);
    GameObject* spawned = world.CreateGameObject("Spawned");
    Ticker* st = spawned->AddComponent<Ticker>();
    EXPECT_EQ(spawned->sceneId, kitchen);
    {
        LogCapture log;
        GameObject* child = world.CreateGameObject("Child", spawned->transform());
        DontDestroyOnLoad(child);  // not a root: refused with a warning
        EXPECT_FALSE(child->dontDestroyOnLoad);
        EXPECT_TRUE(log.Contains("keeps root objects only"));
    }
    Frames(3);
    // Copies of the shared pointers keep both counters readable after the Ticker that made them is
    // destroyed.
    auto spawnedTimer = st->timerTicks, spawnedRoutine = st->routineTicks;
    ASSERT_GT(*spawnedTimer, 0);
    ASSERT_GT(*spawnedRoutine, 0);

    // The raw pointers to Spawned and Stove dangle after the load, so their fate has to be read
    // through Refs taken before it.
    Ref<GameObject> spawnedRef(spawned), stove(world.FindRoot("Stove")), earlyRef(early), childRef(keptChild);
    ASSERT_TRUE(SceneManager::LoadScene("Shop"));
    EXPECT_FALSE(spawnedRef);
    EXPECT_FALSE(stove);
    EXPECT_TRUE(earlyRef);
    EXPECT_TRUE(childRef);
    // The same address shows that Keeper was carried over and not rebuilt, so the kt pointer may
    // still be used below.
    ASSERT_EQ(world.FindRoot("Keeper"), keeper);

    const int timerBefore = *kt->timerTicks, routineBefore = *kt->routineTicks;
    const int deadTimer = *spawnedTimer, deadRoutine = *spawnedRoutine;
    Frames(3);
    EXPECT_GT(*kt->timerTicks, timerBefore);
    EXPECT_GT(*kt->routineTicks, routineBefore);
    // Equality over three more frames shows that the timer and the routine stopped with their
    // owner, while Keeper's went on counting.
    EXPECT_EQ(*spawnedTimer, deadTimer);
    EXPECT_EQ(*spawnedRoutine, deadRoutine);

    // Objects made now belong to the new scene and go with it.
    GameObject* later = world.CreateGameObject("Later");
    EXPECT_EQ(later->sceneId, SceneManager::GetActiveScene().id);
    auto roots = SceneManager::GetRootGameObjects();
    EXPECT_NE(std::find(roots.begin(), roots.end(), later), roots.end());
    // A kept object is still found by FindRoot but is not listed among the active scene's roots.
    EXPECT_EQ(std::find(roots.begin(), roots.end(), keeper), roots.end());
    Ref<GameObject> laterRef(later);
    ASSERT_TRUE(SceneManager::LoadScene("Kitchen"));
    EXPECT_FALSE(laterRef);
    EXPECT_TRUE(world.FindRoot("Keeper"));
}

// Loads another scene from its own Update, as a menu button would.
struct Switcher : Component {
    std::string target;
    bool called = false;
    // Static, because the test reads both results after the component has been destroyed with its
    // scene.
    static inline bool result = false;
    static inline std::string activeDuringCall;
    void Update() override {
        if (called) return;
        called = true;
        // From inside a frame, true means that the load was accepted; the active scene has not
        // changed yet when the call returns.
        result = SceneManager::LoadScene(target);
        activeDuringCall = SceneManager::GetActiveScene().name;
    }
};

TEST_F(SceneChange, LoadFromComponentCodeBringsTheSceneUpAtTheEndOfTheFrame) {
    ASSERT_TRUE(SceneManager::LoadScene("Kitchen"));
    GameObject* go = world.CreateGameObject("Switcher");
    auto* sw = go->AddComponent<Switcher>();
    sw->target = "Shop";
    Ref<Switcher> ref(sw);
    Frames(1);
    EXPECT_TRUE(Switcher::result);
    EXPECT_EQ(Switcher::activeDuringCall, "Kitchen");  // the caller's scene runs to the frame's end
    EXPECT_FALSE(ref);  // gone with its scene, after its Update returned
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Shop");
    EXPECT_NE(world.FindRoot("Counter"), nullptr);
    EXPECT_EQ(world.FindRoot("Stove"), nullptr);
}

TEST_F(SceneChange, OwnedListenerIsDroppedWithItsOwner) {
    GameObject* go = world.CreateGameObject("Listener");
    auto* owner = go->AddComponent<Probe>();
    int calls = 0;
    // Passing the owner ties the listener to that component, so it needs no removal by id. The
    // listener below has no owner and must be removed by hand.
    scenes().AddLoadedListener([&](const std::string&) { ++calls; }, owner);
    int plain = 0;
    int id = scenes().AddLoadedListener([&](const std::string&) { ++plain; });
    ASSERT_TRUE(SceneManager::LoadScene("Kitchen"));
    EXPECT_EQ(calls, 1);
    // Destroyed at once, with no frame in between, so the owner is already gone when the Shop load
    // notifies its listeners.
    world.DestroyImmediate(go);
    scenes().RemoveLoadedListener(id);
    ASSERT_TRUE(SceneManager::LoadScene("Shop"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(plain, 1);
}

// Destroys another object of its scene when it goes, as a station clearing its items would.
struct TakesOtherAlong : Component {
    Ref<GameObject> other;
    void Describe(Describer& d) override { d("other", other); }
    void OnDestroy() override {
        // The target may have gone first, as part of the same scene, so the Ref is tested before
        // it is used.
        if (other) world().Destroy(other.get());
    }
};

TEST_F(SceneChange, ObjectsDestroyedByTheOldSceneWhileItGoesLeaveNoStaleEntries) {
    ComponentRegistry::Instance().Register<TakesOtherAlong>("TakesOtherAlong");
    TempAssets tmp;
    // A points at a child of B and C at B itself, so both targets are due to go with the scene and
    // are also destroyed from OnDestroy. BChild can be reached three ways: through A, through its
    // parent and through the scene.
    tmp.Write("scenes/Chain.json", R"({"objects": [
        {"name": "B", "children": [{"name": "BChild"}]},
        {"name": "A", "components": [{"type": "TakesOtherAlong", "fields": {"other": "/B/BChild"}}]},
        {"name": "C", "components": [{"type": "TakesOtherAlong", "fields": {"other": "/B"}}]}]})");
    tmp.Write("scenes/Next.json", R"({"objects": [{"name": "N"}]})");
    Assets::SetRoot(tmp.Root());
    ASSERT_TRUE(SceneManager::LoadScene("Chain"));
    ASSERT_TRUE(SceneManager::LoadScene("Next"));
    // New objects may take the memory of the ones just destroyed; none may be hit later.
    std::vector<Ref<GameObject>> fresh;
    for (int i = 0; i < 8; ++i) fresh.emplace_back(world.CreateGameObject("Fresh" + std::to_string(i)));
    // Stepping gives a destruction that is still queued the chance to run and hit one of the fresh
    // objects.
    Frames(2);
    for (auto& f : fresh) EXPECT_TRUE(f);
    EXPECT_NE(world.FindRoot("N"), nullptr);
    EXPECT_EQ(world.FindRoot("B"), nullptr);
}

// A service that the new scene's components are the first to ask for.
struct LateSystem : WorldSystem {
    using WorldSystem::WorldSystem;
    int frames = 0;
    void EndOfFrame() override { ++frames; }
};
struct NeedsLateSystem : Component {
    // The first Get creates the system, here in the middle of bringing the scene up.
    void Awake() override { world().Get<LateSystem>(); }
};

TEST_F(SceneChange, SceneThatBringsNewServicesUpAtTheEndOfAFrame) {
    ComponentRegistry::Instance().Register<NeedsLateSystem>("NeedsLateSystem");
    TempAssets tmp;
    tmp.Write("scenes/Services.json", R"({"objects": [{"name": "N", "components": [{"type": "NeedsLateSystem"}]}]})");
    Assets::SetRoot(tmp.Root());
    auto op = SceneManager::LoadSceneAsync("Services");
    Frames(5);
    ASSERT_TRUE(op->isDone) << op->error;
    ASSERT_NE(world.Find<LateSystem>(), nullptr);
    Frames(2);
    // At least 2, not exactly 2: the system may also have counted some of the five frames stepped
    // for the load.
    EXPECT_GE(world.Find<LateSystem>()->frames, 2);
}

}  // namespace
}  // namespace scenetest
