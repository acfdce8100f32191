/*
 * Checks the shared ObjectPool against a real World: taking copies by path, parking them, reusing
 * them in order and emptying the pool. The fixture puts two templates under an inactive holder and
 * gives the pool a loader that finds them by path and counts its calls. A test then sends objects
 * round the loop of GetObj and PushObj and looks at their state or at the pool's counts and
 * holders. The pool is reached through Instance() while the World belongs to one test, so teardown
 * empties the pool and takes the loader out before the World goes.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"

using namespace engine;

namespace {

// Notes the name its object had when it woke.
struct NameProbe : Component {
    std::string awakeName;
    void Awake() override { awakeName = name(); }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentRegistry::Instance().Register<NameProbe>("PoolTestNameProbe");
        // Templates wait under a hidden holder, so they never wake themselves.
        GameObject* shelf = w.CreateGameObject("Templates");
        // Has to come before the loop: components added under an active holder would be free to
        // wake.
        shelf->SetActive(false);
        for (const char* path : {"Prefabs/Burger", "Prefabs/Trash"}) {
            // The name is more than the path, so a copy that merely kept it would fail the name
            // checks.
            GameObject* t = w.CreateGameObject(std::string("template ") + path, shelf->transform());
            t->AddComponent<NameProbe>();
            templates[path] = t;
        }
        pool.SetTemplateLoader([this](const std::string& path) -> GameObject* {
            ++loads;
            // Uses find because operator[] would add a null entry for an unknown path.
            auto it = templates.find(path);
            return it == templates.end() ? nullptr : it->second;
        });
    }
    void TearDown() override {
        pool.Clear();
        pool.SetTemplateLoader(nullptr);
    }

    World w;
    ObjectPool& pool = ObjectPool::Instance();
    std::map<std::string, GameObject*> templates;
    int loads = 0;
};

TEST_F(ObjectPoolTest, NewObjectsAreCopiesNamedAfterTheirPath) {
    GameObject* a = pool.GetObj("Prefabs/Burger");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "Prefabs/Burger");
    EXPECT_EQ(a->GetComponent<NameProbe>()->awakeName, "Prefabs/Burger");  // named before it woke
    EXPECT_NE(a, templates["Prefabs/Burger"]);
    // The template hangs under the shelf. A copy left there would take on the shelf's inactive
    // state.
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_FALSE(a->dontDestroyOnLoad);
    GameObject* b = pool.GetObj("Prefabs/Burger");
    EXPECT_NE(a, b);
    // One loader call for each new copy, so two takes with nothing parked give 2.
    EXPECT_EQ(loads, 2);
}

TEST_F(ObjectPoolTest, ParkedObjectsComeBackOldestFirst) {
    // Set before anything is taken, so the last loop can tell that an object coming back from
    // under the surviving root gets the running scene's id.
    w.currentSceneId = 7;
    GameObject* items[3];
    for (auto*& it : items) it = pool.GetObj("Prefabs/Burger");
    GameObject* hand = w.CreateGameObject("hand");
    items[1]->transform()->SetParent(hand->transform());
    // Pushed as 1, 0, 2, which is neither the order of making nor its reverse, so only first in,
    // first out gives the sequence expected below.
    for (GameObject* it : {items[1], items[0], items[2]}) pool.PushObj("Prefabs/Burger", it);

    // Parked: hidden, under the key's holder, which hangs under the pool's surviving root.
    const SubPoolData* store = pool.Find("Prefabs/Burger");
    ASSERT_NE(store, nullptr);
    GameObject* holder = store->fatherObj.get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name, "pool:Prefabs/Burger");
    EXPECT_EQ(holder->transform()->parent()->gameObject(), pool.Root());
    EXPECT_TRUE(pool.Root()->dontDestroyOnLoad);
    for (GameObject* it : items) {
        EXPECT_FALSE(it->activeSelf());
        EXPECT_EQ(it->transform()->parent(), holder->transform());
    }
    EXPECT_EQ(pool.ParkedCount("Prefabs/Burger"), 3u);

    for (GameObject* expected : {items[1], items[0], items[2]}) {
        GameObject* got = pool.GetObj("Prefabs/Burger");
        EXPECT_EQ(got, expected);
        EXPECT_TRUE(got->activeInHierarchy());
        EXPECT_EQ(got->transform()->parent(), nullptr);
        EXPECT_EQ(got->sceneId, 7);  // belongs to the running scene again
    }
    EXPECT_EQ(pool.MadeCount("Prefabs/Burger"), 3u);  // reused, no new copy made
    EXPECT_EQ(pool.ParkedCount("Prefabs/Burger"), 0u);
}

TEST_F(ObjectPoolTest, AnObjectIsParkedOnceAndDestroyedOnesAreSkipped) {
    GameObject* a = pool.GetObj("Prefabs/Trash");
    GameObject* b = pool.GetObj("Prefabs/Trash");
    GameObject* c = pool.GetObj("Prefabs/Trash");
    pool.PushObj("Prefabs/Trash", a);
    pool.PushObj("Prefabs/Trash", a);   // pushed twice: must not be handed out twice
    pool.PushObj("Prefabs/Burger", a);  // nor under a second key
    pool.PushObj("Prefabs/Trash", b);
    pool.PushObj("Prefabs/Trash", c);
    // b dies while it waits between a and c. The next take gives a, the one after passes over b to
    // c, and the third finds nothing parked and makes a copy.
    w.DestroyImmediate(b);

    EXPECT_EQ(pool.GetObj("Prefabs/Trash"), a);
    EXPECT_EQ(pool.GetObj("Prefabs/Trash"), c);
    EXPECT_EQ(pool.GetObj("Prefabs/Burger")->name, "Prefabs/Burger");  // a fresh one, not `a`
    GameObject* fresh = pool.GetObj("Prefabs/Trash");
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, c);
}

TEST_F(ObjectPoolTest, ClearDestroysParkedObjectsAndHolders) {
    GameObject* out = pool.GetObj("Prefabs/Burger");
    GameObject* parked = pool.GetObj("Prefabs/Burger");
    pool.PushObj("Prefabs/Burger", parked);
    // Taken after the push, because parking already turns earlier references null and the checks
    // below would then prove nothing about Clear.
    Ref<GameObject> parkedRef(parked);
    Ref<GameObject> holder(pool.Find("Prefabs/Burger")->fatherObj.get());

    pool.Clear();
    EXPECT_FALSE(parkedRef);
    EXPECT_FALSE(holder);
    EXPECT_EQ(pool.Find("Prefabs/Burger"), nullptr);
    EXPECT_TRUE(out->activeInHierarchy());  // handed out: untouched

    GameObject* next = pool.GetObj("Prefabs/Burger");
    EXPECT_NE(next, nullptr);
    pool.PushObj("Prefabs/Burger", next);  // the key's store is made again
    EXPECT_EQ(pool.Find("Prefabs/Burger")->fatherObj->name, "pool:Prefabs/Burger");
}

TEST_F(ObjectPoolTest, ClearInsideAFrameDestroysAtItsEnd) {
    struct Clearer : Component {
        // Update runs inside w.Step, so the pool is emptied while the world is in the middle of
        // its frame.
        void Update() override { ObjectPool::Instance().Clear(); }
    };
    GameObject* parked = pool.GetObj("Prefabs/Trash");
    pool.PushObj("Prefabs/Trash", parked);
    Ref<GameObject> ref(parked);
    w.CreateGameObject("clearer")->AddComponent<Clearer>();
    w.Step(1 / 60.f);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectPoolTest, MissingTemplateGivesNullAndOneMessage) {
    LogCapture log;
    EXPECT_EQ(pool.GetObj("Prefabs/Nothing"), nullptr);
    EXPECT_EQ(pool.GetObj("Prefabs/Nothing"), nullptr);
    EXPECT_EQ(log.Count("Prefabs/Nothing"), 1u);
    pool.PushObj("Prefabs/Nothing", nullptr);  // harmless
}

}  // namespace
