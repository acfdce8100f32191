/*
 * Pins down the order and lifetime rules of World: which callbacks a frame makes and in what
 * order, when Awake and Start come, what hiding or destroying does to timers, routines and Refs,
 * and how searches by type keep up with changes. The small components here write a line to a
 * shared log or bump a counter when they are called. A test sets up objects, often clears the log
 * to drop the entries of the setup, steps the world and compares what was written. Exact
 * comparisons of the log also catch calls that should not have come.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Points at the running test's log. The components and systems reach it through Note, so they need
// no link to the fixture; while it is null, notes are dropped.
std::vector<std::string>* g_log = nullptr;
void Note(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

// Start and the enable and destroy calls carry the tag, to tell two recorders apart; the per-frame
// calls do not, so a second live recorder would show up as doubled entries.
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
    // The wait is shorter than the 0.04 s step of the test, so both notes fall within one frame:
    // the first in the routine phase, the second after LateUpdate.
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
    // Runs before the members are destroyed, so whatever callbacks World's teardown makes find
    // g_log null and do not write to the log.
    ~CoreTest() override { g_log = nullptr; }
    std::vector<std::string> log;
    World w;
};

TEST_F(CoreTest, OneFrameRunsInTheDocumentedOrder) {
    // Asking for the system is what adds it to the world; without this line no "sys." entries
    // would appear.
    w.Get<HookLog>();
    GameObject* go = w.CreateGameObject("actor");
    auto* rec = go->AddComponent<Recorder>();
    auto* wait = go->AddComponent<Waiter>();
    auto* doomed = w.CreateGameObject("doomed")->AddComponent<Recorder>();
    doomed->tagName = "doomed";
    rec->Invoke("tick", 0.01f, [] { Note("timer"); });
    wait->StartCoroutine(wait->OneFrameEach());
    // Destroyed before its first frame: it gets no Start and no updates, just OnDisable and
    // OnDestroy at the end of the frame.
    w.Destroy(doomed->gameObject());
    // Awake and OnEnable came with AddComponent and are not part of the frame being checked.
    log.clear();

    // The timer and the wait, both 0.01 s, also come due within this single step.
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
    // Awake and OnEnable come inside SetActive itself, with no frame run, and the parent's switch
    // reaches the child.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    w.Step(1 / 60.f);
    EXPECT_EQ(log.front(), "r.Start");  // Start comes with the first frame, before Update

    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.Awake"), 0);  // once only
    // The log was cleared after the first showing, so the one OnEnable here belongs to the second.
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
    // Ticks fall at 0.1, 0.2, 0.3, 0.4 and 0.5 s; stopping at 0.55 s stays half an interval clear
    // of the sixth.
    w.Run(0.55f);
    EXPECT_EQ(wk->ticks, 5);
    EXPECT_EQ(wk->steps, 5);

    // Hidden: its routines end for good; its timed calls go on.
    go->SetActive(false);
    w.Run(0.5f);
    EXPECT_EQ(wk->steps, 5);
    // By 1.05 s the timer has ticked at 0.6 to 1.0 s as well, five more.
    EXPECT_EQ(wk->ticks, 10);
    go->SetActive(true);
    w.Run(0.5f);
    // Showing the object again does not bring the routine back; it would have to be started anew.
    EXPECT_EQ(wk->steps, 5);

    EXPECT_TRUE(wk->IsInvoking("tick"));

    // Destroyed: everything stops.
    const size_t routinesBefore = w.scheduler().RoutineCount();
    int otherTicks = 0, otherSteps = 0;
    auto* other = w.CreateGameObject("robot")->AddComponent<Worker>();
    // Both counters live in the test, because `other` is gone after the destroy and its own fields
    // can no longer be read.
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
    // Compared with the count taken before `other` was made, so the check covers its routine
    // alone.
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
    // The mark is set at once, although the object stays reachable until the step below.
    EXPECT_TRUE(table->IsDestroying());
    w.Step(1 / 60.f);
    EXPECT_FALSE(tableRef);
    EXPECT_FALSE(chairRef);  // children go with their parent
    EXPECT_EQ(compRef.get(), nullptr);
    EXPECT_TRUE(trRef == nullptr);

    // DestroyImmediate does not wait for the end of a frame: the Ref and the search by name come
    // up empty with no step between.
    GameObject* pile = w.CreateGameObject("pile");
    Ref<GameObject> pileRef(pile);
    w.DestroyImmediate(pile);
    EXPECT_FALSE(pileRef);
    EXPECT_EQ(w.FindRoot("pile"), nullptr);
}

struct Clock : Component {
    int resumed = 0, frames = 0;
    // Waits for game time, whereas EachFrame below waits for frames; the test uses the pair to
    // show that a time scale of zero holds one and not the other.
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
    // Five seconds of frames at scale zero add nothing to the 0.5 s already run.
    EXPECT_NEAR(w.time.time, 0.5, 1e-3);

    w.time.timeScale = 1.f;
    // Game time goes from 0.5 to 0.95 s, just short of the 1 s wait; the next 0.1 s brings it to
    // 1.05 s and both the timer and the routine go off once.
    w.Run(0.45f);
    EXPECT_EQ(fired, 0);
    w.Run(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(c->resumed, 1);
}

struct OnlyLate : Component {
    std::string tagName;
    void LateUpdate() override { Note(tagName + ".LateUpdate"); }
};
struct Starter : Component {
    std::string tagName;
    Component* wakes = nullptr;  // switched on by this one's Start
    void Start() override {
        Note(tagName + ".Start");
        if (wakes) wakes->SetEnabled(true);
    }
    void Update() override { Note(tagName + ".Update"); }
};
Starter* AddStarter(GameObject* go, const char* name) {
    auto* s = go->AddComponent<Starter>();
    s->tagName = name;
    return s;
}

struct LateBase : Component {
    void LateUpdate() override { Note("base.LateUpdate"); }
};
struct LateHeir : LateBase {};  // has LateUpdate through its base

TEST_F(CoreTest, EachCallGoesOnlyToTypesThatHaveItInCreationOrder) {
    GameObject* go = w.CreateGameObject("mixed");
    auto* a = go->AddComponent<OnlyLate>();
    a->tagName = "a";
    AddStarter(go, "b");
    // Added through a base pointer, a type's calls are not known: it gets them all.
    auto* c = static_cast<OnlyLate*>(go->AttachComponent(std::make_unique<OnlyLate>()));
    c->tagName = "c";
    auto* d = go->AddComponent<OnlyLate>();
    d->tagName = "d";
    go->AddComponent<LateHeir>();
    // Takes b's Start out of the way, so that the frame compared below holds updates only.
    w.Step(1 / 60.f);
    log.clear();
    w.Step(1 / 60.f);
    // The Update phase comes first, then LateUpdate in creation order. a and d were added by type
    // and c through the base pointer, yet c keeps its place between them.
    EXPECT_EQ(log, (std::vector<std::string>{"b.Update", "a.LateUpdate", "c.LateUpdate", "d.LateUpdate",
                                             "base.LateUpdate"}));

    // Taking one out in the middle keeps the others' order.
    w.Destroy(c);
    // The destroyed component leaves at the end of this frame; its last calls, if any, are cleared
    // with the log.
    w.Step(1 / 60.f);
    log.clear();
    w.Step(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Update", "a.LateUpdate", "d.LateUpdate", "base.LateUpdate"}));
}

TEST_F(CoreTest, StartGoesInAttachOrderToComponentsThatBecameLive) {
    GameObject* hidden = w.CreateGameObject("hidden");
    hidden->SetActive(false);
    auto* early = AddStarter(hidden, "early");
    GameObject* shown = w.CreateGameObject("shown");
    auto* first = AddStarter(shown, "first");
    auto* later = AddStarter(shown, "later");
    AddStarter(shown, "before");
    // first's Start switches on `later`, attached after it: it starts in the same pass.
    later->SetEnabled(false);
    first->wakes = later;
    w.Step(1 / 60.f);
    // The name "before" misleads: it was attached last, so it starts last. The pass moves forward
    // through the components and meets `later` after first's Start has switched it on.
    EXPECT_EQ(log, (std::vector<std::string>{"first.Start", "later.Start", "before.Start", "first.Update",
                                             "later.Update", "before.Update"}));
    w.Run(5 / 60.f);  // frames with a hidden, never started component in between
    EXPECT_FALSE(early->IsStarted());
    log.clear();

    // Shown later, the hidden one starts before a component made after it.
    GameObject* fresh = w.CreateGameObject("fresh");
    AddStarter(fresh, "fresh");
    // `early` was attached before the others, so it also goes ahead of them in Update, however
    // late it was shown.
    hidden->SetActive(true);
    w.Step(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"early.Start", "fresh.Start", "early.Update", "first.Update",
                                             "later.Update", "before.Update", "fresh.Update"}));
}

TEST_F(CoreTest, AStartThatSwitchesOnAnEarlierComponentStartsItInTheNextPass) {
    GameObject* go = w.CreateGameObject("pair");
    auto* a = AddStarter(go, "a");
    auto* b = AddStarter(go, "b");
    auto* c = AddStarter(go, "c");
    a->SetEnabled(false);
    c->SetEnabled(false);
    // a stands before b, so the pass that runs b's Start has already gone by it.
    b->wakes = a;
    // The frame's second start pass (after the fixed steps) takes a.
    w.Step(1 / 60.f);
    // a starts after b but still before any Update, and Update itself keeps to attach order. c is
    // disabled and appears nowhere.
    EXPECT_EQ(log, (std::vector<std::string>{"b.Start", "a.Start", "a.Update", "b.Update"}));

    // c, switched off before its Start, waits however long until it is live again.
    log.clear();
    w.Run(3 / 60.f);
    EXPECT_FALSE(c->IsStarted());
    c->SetEnabled(true);
    log.clear();
    w.Step(1 / 60.f);
    // A late Start does not move c: its Update still comes last, by attach order.
    EXPECT_EQ(log, (std::vector<std::string>{"c.Start", "a.Update", "b.Update", "c.Update"}));
}

}  // namespace

// The searches by type keep answering as components of the type and of derived types come
// and go after a first search, in creation order, leaving out inactive and dying objects.
TEST_F(CoreTest, FindObjectsOfTypeFollowsComponentsAddedAndRemovedAfterASearch) {
    // Derived must turn up in searches for Base, while Other must never do so.
    struct Base : Component {};
    struct Derived : Base {};
    struct Other : Component {};
    GameObject* a = w.CreateGameObject("a");
    Base* first = a->AddComponent<Base>();
    a->AddComponent<Other>();
    ASSERT_EQ(w.FindObjectsOfType<Base>(), std::vector<Base*>{first});
    // Searching while there is no Derived matters: the one added next must still be found, so an
    // empty first answer may not stick.
    EXPECT_EQ(w.FindObjectOfType<Derived>(), nullptr);

    GameObject* b = w.CreateGameObject("b");
    Derived* second = b->AddComponent<Derived>();
    GameObject* c = w.CreateGameObject("c");
    Base* third = c->AddComponent<Base>();
    EXPECT_EQ(w.FindObjectsOfType<Base>(), (std::vector<Base*>{first, second, third}));
    EXPECT_EQ(w.FindObjectOfType<Derived>(), static_cast<Derived*>(second));

    c->SetActive(false);
    EXPECT_EQ(w.FindObjectsOfType<Base>(), (std::vector<Base*>{first, second}));
    // Passing true brings in components on inactive objects, and c keeps its place by creation.
    EXPECT_EQ(w.FindObjectsOfType<Base>(true), (std::vector<Base*>{first, second, third}));

    w.Destroy(b);  // marked now, removed at the end of the frame
    w.Destroy(first);
    // Even with true, dying ones are left out as soon as they are marked; just `third`, on the
    // hidden c, remains.
    EXPECT_EQ(w.FindObjectsOfType<Base>(true), std::vector<Base*>{third});
    w.Step(1.f / 60.f);
    Derived* fourth = a->AddComponent<Derived>();
    // `fourth` sits on a, the oldest object, but follows `third`: the order is that of the
    // components, not of their objects.
    EXPECT_EQ(w.FindObjectsOfType<Base>(true), (std::vector<Base*>{third, fourth}));
    EXPECT_EQ(w.FindObjectsOfType<Derived>(true), std::vector<Derived*>{fourth});
    EXPECT_EQ(w.FindObjectsOfType<Other>().size(), 1u);

    w.DestroyImmediate(c);  // between frames: it leaves a hole until a frame's end
    // Added while the hole is still there; the same answer is expected before and after the step
    // that ends a frame.
    Base* fifth = w.CreateGameObject("e")->AddComponent<Base>();
    EXPECT_EQ(w.FindObjectsOfType<Base>(true), (std::vector<Base*>{fourth, fifth}));
    w.Step(1.f / 60.f);
    EXPECT_EQ(w.FindObjectsOfType<Base>(true), (std::vector<Base*>{fourth, fifth}));
}
