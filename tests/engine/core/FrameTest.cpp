#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string>* g_log = nullptr;
void Note(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

struct Recorder : Component {
    std::string tagName = "r";
    void Awake() override { Note(tagName + ".Awake"); }
    void OnEnable() override { Note(tagName + ".OnEnable"); }
    void Start() override { Note(tagName + ".Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note(tagName + ".OnDisable"); }
    void OnDestroy() override { Note(tagName + ".OnDestroy"); }
};

struct HookLog : WorldSystem {
    explicit HookLog(World& w) : WorldSystem(w) {}
    void FixedStep() override { Note("sys.FixedStep"); }
    void BeforeUpdate() override { Note("sys.BeforeUpdate"); }
    void AfterRoutines() override { Note("sys.AfterRoutines"); }
    void AfterLateUpdate() override { Note("sys.AfterLateUpdate"); }
    void EndOfFrame() override { Note("sys.EndOfFrame"); }
};

struct Waiter : Component {
    Routine OneFrameEach() {
        co_await Wait(0.01);
        Note("routine.Wait");
        co_await EndOfFrame();
        Note("routine.EndOfFrame");
    }
};

class CoreTest : public ::testing::Test {
protected:
    CoreTest() { g_log = &log; }
    ~CoreTest() override { g_log = nullptr; }
    std::vector<std::string> log;
    World w;
};

TEST_F(CoreTest, OneFrameRunsInTheDocumentedOrder) {
    w.Get<HookLog>();
    GameObject* go = w.CreateGameObject("actor");
    auto* rec = go->AddComponent<Recorder>();
    auto* wait = go->AddComponent<Waiter>();
    auto* doomed = w.CreateGameObject("doomed")->AddComponent<Recorder>();
    doomed->tagName = "doomed";
    rec->Invoke("tick", 0.01f, [] { Note("timer"); });
    wait->StartCoroutine(wait->OneFrameEach());
    w.Destroy(doomed->gameObject());
    log.clear();

    w.Step(0.04f);  // two fixed steps are due
    const std::vector<std::string> expected = {
        "r.Start",
        "FixedUpdate", "sys.FixedStep", "FixedUpdate", "sys.FixedStep",
        "sys.BeforeUpdate", "Update", "timer", "routine.Wait", "sys.AfterRoutines",
        "LateUpdate", "sys.AfterLateUpdate", "routine.EndOfFrame",
        "doomed.OnDisable", "doomed.OnDestroy", "sys.EndOfFrame",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(CoreTest, AComponentOnAHiddenObjectWakesWhenFirstShown) {
    GameObject* parent = w.CreateGameObject("node");
    parent->SetActive(false);
    GameObject* child = w.CreateGameObject("machine", parent->transform());
    auto* rec = child->AddComponent<Recorder>();
    w.Run(0.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(rec->IsAwake());

    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    w.Step(1 / 60.f);
    EXPECT_EQ(log.front(), "r.Start");  // Start comes with the first frame, before Update

    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.Awake"), 0);  // once only
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.OnEnable"), 1);
}

struct Worker : Component {
    int ticks = 0, steps = 0;
    int* outside = nullptr;  // counts routine steps where a destroyed worker cannot hide them
    Routine Loop() {
        for (;;) {
            co_await Wait(0.1);
            ++steps;
            if (outside) ++*outside;
        }
    }
};

TEST_F(CoreTest, RoutinesAndTimersStopWithTheirComponent) {
    GameObject* go = w.CreateGameObject("staff");
    auto* wk = go->AddComponent<Worker>();
    wk->InvokeRepeating("tick", 0.1f, 0.1f, [wk] { ++wk->ticks; });
    wk->StartCoroutine(wk->Loop());
    w.Run(0.55f);
    EXPECT_EQ(wk->ticks, 5);
    EXPECT_EQ(wk->steps, 5);

    // Hidden: its routines end for good; its timed calls go on.
    go->SetActive(false);
    w.Run(0.5f);
    EXPECT_EQ(wk->steps, 5);
    EXPECT_EQ(wk->ticks, 10);
    go->SetActive(true);
    w.Run(0.5f);
    EXPECT_EQ(wk->steps, 5);

    EXPECT_TRUE(wk->IsInvoking("tick"));

    // Destroyed: everything stops.
    const size_t routinesBefore = w.scheduler().RoutineCount();
    int otherTicks = 0, otherSteps = 0;
    auto* other = w.CreateGameObject("robot")->AddComponent<Worker>();
    other->outside = &otherSteps;
    other->InvokeRepeating("tick", 0.1f, 0.1f, [&otherTicks] { ++otherTicks; });
    other->StartCoroutine(other->Loop());
    w.Run(0.25f);
    EXPECT_EQ(otherTicks, 2);
    EXPECT_EQ(otherSteps, 2);
    w.Destroy(other->gameObject());
    w.Run(1.f);
    EXPECT_EQ(otherTicks, 2);
    EXPECT_EQ(otherSteps, 2);
    EXPECT_EQ(w.scheduler().RoutineCount(), routinesBefore);
}

TEST_F(CoreTest, ReferencesToDestroyedObjectsReadAsNull) {
    GameObject* table = w.CreateGameObject("table");
    GameObject* chair = w.CreateGameObject("chair", table->transform());
    Ref<GameObject> tableRef(table), chairRef(chair);
    Ref<Recorder> compRef(chair->AddComponent<Recorder>());
    Ref<Transform> trRef(chair->transform());

    w.Destroy(table);
    EXPECT_TRUE(tableRef);  // still there until the end of the frame
    EXPECT_TRUE(table->IsDestroying());
    w.Step(1 / 60.f);
    EXPECT_FALSE(tableRef);
    EXPECT_FALSE(chairRef);  // children go with their parent
    EXPECT_EQ(compRef.get(), nullptr);
    EXPECT_TRUE(trRef == nullptr);

    GameObject* pile = w.CreateGameObject("pile");
    Ref<GameObject> pileRef(pile);
    w.DestroyImmediate(pile);
    EXPECT_FALSE(pileRef);
    EXPECT_EQ(w.FindRoot("pile"), nullptr);
}

struct Clock : Component {
    int resumed = 0, frames = 0;
    Routine Every(double s) {
        for (;;) {
            co_await Wait(s);
            ++resumed;
        }
    }
    Routine EachFrame() {
        for (;;) {
            co_await NextFrame();
            ++frames;
        }
    }
};

TEST_F(CoreTest, TimeScaleZeroHoldsTimersAndRoutines) {
    auto* c = w.CreateGameObject("clock")->AddComponent<Clock>();
    int fired = 0;
    c->Invoke("once", 1.f, [&] { ++fired; });
    c->StartCoroutine(c->Every(1.0));
    c->StartCoroutine(c->EachFrame());
    w.Run(0.5f);
    w.time.timeScale = 0.f;
    const int framesBefore = c->frames;
    w.Run(5.f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(c->resumed, 0);
    EXPECT_GT(c->frames, framesBefore);  // waiting a frame is not waiting for time
    EXPECT_NEAR(w.time.time, 0.5, 1e-3);

    w.time.timeScale = 1.f;
    w.Run(0.45f);
    EXPECT_EQ(fired, 0);
    w.Run(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(c->resumed, 1);
}

}  // namespace
