// A reused object starts as a new copy of its template: what parking and handing out reset
// (engine/pool/Recycle.h), and the trigger contacts of an object parked and handed out again.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/registry/EngineComponents.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// A visitor with a bit of everything a walker has: scene data the game changes as it plays,
// references into its own tree, timed calls and routines, and trigger callbacks.
struct Visitor : Component {
    float speed = 1.f;                 // scene data
    Ref<GameObject> self;              // "/": its own root
    Ref<Transform> hand;               // a child
    // Not listed in Describe, so reuse leaves them as they are: spawns and despawns add up from
    // visit to visit, while speed goes back to the template's value.
    int awakes = 0, spawns = 0, despawns = 0, ticks = 0, steps = 0;
    // Not owned. Null until Take sets it, and Write does nothing while it is null.
    std::vector<std::string>* log = nullptr;

    // The fields named here are the ones a copy takes from its template and a reused object gets
    // back, with self and hand turned to the matching parts of its own tree.
    void Describe(Describer& d) override { d("speed", speed)("self", self)("hand", hand); }
    void Awake() override { ++awakes; }
    void OnSpawn() override { ++spawns; }
    void OnDespawn() override { ++despawns; }
    void OnTriggerEnter(Collider& o) override { Write("Enter", o); }
    void OnTriggerStay(Collider& o) override { Write("Stay", o); }
    void OnTriggerExit(Collider& o) override { Write("Exit", o); }
    // Never ends by itself, so steps goes on rising for as long as something still runs the
    // routine.
    Routine Walk() {
        for (;;) {
            co_await Wait(0.1);
            ++steps;
        }
    }
    // Entries read receiver, event, other collider's object, as in "walker:Enter:Zone". The tests
    // compare them as exact text.
    void Write(const char* what, Collider& o) {
        if (log) log->push_back("walker:" + std::string(what) + ":" + o.name());
    }
};

// The trigger zone the visitor walks through.
struct Zone : Component {
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& o) override { Write("Enter", o); }
    void OnTriggerStay(Collider& o) override { Write("Stay", o); }
    void OnTriggerExit(Collider& o) override { Write("Exit", o); }
    void Write(const char* what, Collider& o) {
        if (log) log->push_back("zone:" + std::string(what) + ":" + o.name());
    }
};

// Both the path asked of the pool and the name its copies bear, which is why Park and the expected
// log lines can rely on it.
constexpr const char* kKey = "Prefabs/Visitor";

class RecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        ComponentRegistry::Instance().Register<Visitor>("PoolTestVisitor");
        ComponentRegistry::Instance().Register<Zone>("PoolTestZone");

        GameObject* shelf = w.CreateGameObject("Templates");
        shelf->SetActive(false);
        original = w.CreateGameObject("Visitor", shelf->transform());
        original->tag = "Visitor";
        // Kinematic, so the physics step does not push the visitor about and it stays where a test
        // puts it.
        original->AddComponent<Rigidbody>()->isKinematic = true;
        original->AddComponent<SphereCollider>()->radius = 0.4f;
        original->AddComponent<Animator>();
        // Hand is made before Badge, which makes them children 0 and 1. The reuse test fetches
        // them by those indexes.
        GameObject* hand = w.CreateGameObject("Hand", original->transform());
        hand->transform()->SetLocalPosition({0.f, 1.f, 0.5f});
        w.CreateGameObject("Badge", original->transform())->SetActive(false);
        auto* v = original->AddComponent<Visitor>();
        v->speed = 2.f;
        // These point at the template's own parts. A copy that kept them unchanged would refer to
        // the template instead of itself.
        v->self = original;
        v->hand = hand->transform();
        pool.SetTemplateLoader([this](const std::string& path) { return path == kKey ? original : nullptr; });

        GameObject* zone = w.CreateGameObject("Zone");
        auto* box = zone->AddComponent<BoxCollider>();
        box->size = Vector3(2.f);
        box->isTrigger = true;
        zone->AddComponent<Zone>()->log = &log;
    }
    void TearDown() override {
        pool.Clear();
        // The loader holds a pointer to this fixture, so it must not stay in the pool after the
        // test.
        pool.SetTemplateLoader(nullptr);
    }

    // Sets the place before the next step, so contacts are judged from there and not from where
    // the object was parked. The result of GetObj is used unchecked, which needs the template to
    // be present.
    GameObject* Take(const Vector3& at) {
        GameObject* go = pool.GetObj(kKey);
        go->transform()->SetPosition(at);
        go->GetComponent<Visitor>()->log = &log;
        return go;
    }
    // Relies on the pool having named the object after its key. A test that renames an object
    // cannot park it this way.
    void Park(GameObject* go) { pool.PushObj(go->name, go); }
    // Clears the log first, so the result holds only what this one step delivered. It is returned
    // by value because the next call empties the log again.
    std::vector<std::string> Step() {
        log.clear();
        w.Step(0.02f);
        return log;
    }

    World w;
    ObjectPool& pool = ObjectPool::Instance();
    GameObject* original = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// Takes and parks one object five times. Each visit first checks that it looks like a new copy,
// then changes or starts everything that parking and reuse have to undo.
TEST_F(RecycleTest, AReusedObjectStartsAsANewCopyVisitAfterVisit) {
    GameObject* first = Take(Vector3(10.f));
    for (int visit = 1; visit <= 5; ++visit) {
        GameObject* go = visit == 1 ? first : Take(Vector3(10.f));
        ASSERT_EQ(go, first) << "visit " << visit;
        auto* v = go->GetComponent<Visitor>();
        Transform* hand = go->transform()->GetChild(0);
        GameObject* badge = go->transform()->GetChild(1)->gameObject();

        // What a new copy has.
        EXPECT_FLOAT_EQ(v->speed, 2.f);
        EXPECT_EQ(v->self.get(), go);  // its own references point into its own tree
        EXPECT_EQ(v->hand.get(), hand);
        EXPECT_FALSE(badge->activeSelf());
        EXPECT_EQ(hand->localPosition(), Vector3(0.f, 1.f, 0.5f));
        EXPECT_EQ(go->transform()->localScale(), Vector3(1.f));
        EXPECT_TRUE(go->GetComponent<SphereCollider>()->enabled());
        EXPECT_TRUE(go->GetComponent<Animator>()->bools().empty());
        EXPECT_EQ(v->awakes, 1);
        // On visit 1 the object is new and both counts are 0; on visit 3 it has been parked and
        // reused twice and both are 2.
        EXPECT_EQ(v->spawns, visit - 1);  // OnSpawn stands in for Awake on reuse
        EXPECT_EQ(v->despawns, visit - 1);

        // The visit changes all of it and leaves things running.
        v->speed = 9.f;
        badge->SetActive(true);
        hand->SetLocalPosition(Vector3(3.f));
        go->transform()->SetLocalScale(Vector3(2.f));
        go->GetComponent<SphereCollider>()->SetEnabled(false);
        go->GetComponent<Animator>()->SetBool("Run", true);
        // The counters are not reset between visits, so the check after parking compares with
        // these values and not with zero.
        const int ticks = v->ticks, steps = v->steps;
        v->Invoke("Tick", 0.5f, [v] { ++v->ticks; });
        v->StartCoroutine(v->Walk());
        DOMove(go->transform(), Vector3(50.f), 1.f);
        Ref<GameObject> heldObject(go);
        Ref<Transform> heldPlace(go->transform());
        Ref<Visitor> heldPart(v);
        Ref<GameObject> heldChild(badge);

        // Parking only cuts off outside references. The object itself lives on, so the raw
        // pointers go and v can still be used below.
        Park(go);
        EXPECT_EQ(v->despawns, visit);
        EXPECT_FALSE(heldObject) << "others' references read null, as after a destroy";
        EXPECT_FALSE(heldPlace);
        EXPECT_FALSE(heldPart);
        EXPECT_FALSE(heldChild);
        EXPECT_TRUE(v->self) << "its own are kept";
        // Read after parking, so the comparison covers only movement during the steps that follow.
        const Vector3 parkedAt = go->transform()->position();
        // 60 steps of 1/30 s make 2 s, longer than the 0.5 s call, the 0.1 s wait and the 1 s
        // tween, so anything left running would show.
        for (int i = 0; i < 60; ++i) w.Step(1 / 30.f);
        EXPECT_EQ(v->ticks, ticks) << "timed calls stopped";
        EXPECT_EQ(v->steps, steps) << "routines stopped";
        EXPECT_EQ(go->transform()->position(), parkedAt) << "tweens killed";
    }
    EXPECT_EQ(pool.MadeCount(kKey), 1u);
}

TEST_F(RecycleTest, AParkedObjectEndsItsContactsAsADestroyedOneAndStartsAfreshWhenReused) {
    struct Case {
        const char* name;
        bool reuseInSameFrame;  // handed out again before the next fixed step
        Vector3 reusedAt;
        std::vector<Log> steps;  // what each fixed step after parking delivers
    };
    // The zone's box has edge 2 around the origin. A sphere of radius 0.4 at x = 0.5 spans 0.1 to
    // 0.9 and overlaps it; at x = 8 it is far outside.
    const Vector3 inside(0.5f, 0.f, 0.f), away(8.f, 0.f, 0.f);
    // Only the zone hears the exit, as the parked visitor gets no callback of its own. Reuse
    // inside starts with Enter and not Stay, and when both fall between two steps the zone gets
    // the old Exit before the new Enter.
    const std::vector<Case> cases = {
        {"parked inside, reused away", false, away,
         {{"zone:Exit:Prefabs/Visitor"}, {}}},
        {"parked inside, reused inside later", false, inside,
         {{"zone:Exit:Prefabs/Visitor"},
          {"zone:Enter:Prefabs/Visitor", "walker:Enter:Zone"},
          {"zone:Stay:Prefabs/Visitor", "walker:Stay:Zone"}}},
        {"parked and reused inside in one frame", true, inside,
         {{"zone:Exit:Prefabs/Visitor", "zone:Enter:Prefabs/Visitor", "walker:Enter:Zone"},
          {"zone:Stay:Prefabs/Visitor", "walker:Stay:Zone"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Take(inside);
        // The contact has to be running, with Enter and then Stay, before parking can be seen to
        // end it.
        ASSERT_EQ(Step(), (Log{"zone:Enter:Prefabs/Visitor", "walker:Enter:Zone"}));
        ASSERT_EQ(Step(), (Log{"zone:Stay:Prefabs/Visitor", "walker:Stay:Zone"}));
        Park(go);
        if (c.reuseInSameFrame) {
            ASSERT_EQ(Take(c.reusedAt), go);
        }
        for (size_t k = 0; k < c.steps.size(); ++k) {
            // The later reuse comes after step 0 has delivered the exit, so step 1 is the first to
            // see the object at its new place.
            if (k == 1 && !c.reuseInSameFrame) {
                ASSERT_EQ(Take(c.reusedAt), go);
            }
            EXPECT_EQ(Step(), c.steps[k]) << "step " << k;
        }
        // Away again and back to the pool for the next case.
        go->transform()->SetPosition(away);
        // Lets a contact from a reuse inside end before parking, so the next case begins with
        // Enter again.
        Step();
        Park(go);
        Step();
    }
}

// Walkers come and go all day; the pool makes only as many as were out at once.
TEST_F(RecycleTest, ThePoolMakesNoMoreThanWereOutAtOnce) {
    std::vector<GameObject*> out;
    size_t peak = 0;
    // The number wanted runs 1, 4, 3, 2 and repeats: visit 1 gives 7 % 4 = 3, so 4. The peak is
    // therefore 4, reached on the second visit.
    for (int visit = 0; visit < 200; ++visit) {
        // Between one and four out at a time, in a changing pattern.
        const size_t want = 1 + static_cast<size_t>((visit * 7) % 4);
        while (out.size() < want) out.push_back(Take(Vector3(20.f)));
        peak = std::max(peak, out.size());
        // Parks the longest out first, down to half of the number wanted, rounded down: from 4 to
        // 2, from 3 to 1, from 1 to none. Some stay out across the step while others wait for
        // reuse.
        while (out.size() > want / 2) {
            Park(out.front());
            out.erase(out.begin());
        }
        w.Step(0.02f);
    }
    EXPECT_EQ(pool.MadeCount(kKey), peak);
}

}  // namespace
