// The prefab store and the asset folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/Prefabs.h"
#include "SceneTestSupport.h"

namespace scenetest {
namespace {

class PrefabStoreTest : public SceneTest {};

TEST_F(PrefabStoreTest, TemplateIsLoadedOnceAndStaysAsleepOutOfTheGame) {
    GameObject* t = Prefabs::Load("Prefabs/Customer");
    ASSERT_NE(t, nullptr) << Prefabs::LastError();
    // The same pointer means that the second call returned the stored template and didn't read the
    // file again.
    EXPECT_EQ(Prefabs::Load("Prefabs/Customer"), t);
    EXPECT_EQ(t->name, "Customer");
    EXPECT_FALSE(t->activeInHierarchy());
    EXPECT_FALSE(t->GetComponent<Walker>()->IsAwake());
    // Not one of the game's objects: searches and scene changes never see it.
    EXPECT_TRUE(world.FindObjectsOfType<Walker>(true).empty());
    // The template is kept outside this world, so it doesn't count among its objects even though
    // it is loaded.
    EXPECT_EQ(world.ObjectCount(), 0u);
    // Loading must leave the test's world as the current one.
    EXPECT_EQ(World::Current(), &world);
    // Two scene changes in a row would destroy a template that belonged to a scene. The pointer
    // check after them shows that it outlives both.
    ASSERT_TRUE(scenes().Load("Kitchen"));
    ASSERT_TRUE(scenes().Load("Shop"));
    EXPECT_EQ(Prefabs::Load("Prefabs/Customer"), t);
}

TEST_F(PrefabStoreTest, CopiesAreAwakeWithTheirOwnPartsWired) {
    GameObject* a = Prefabs::Instantiate("Prefabs/Customer", Vector3(1, 0, 0), QuatIdentity());
    GameObject* b = Prefabs::Instantiate("Prefabs/Customer", Vector3(2, 0, 0), QuatIdentity());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name, "Customer(Clone)");
    EXPECT_EQ(b->transform()->position(), Vector3(2, 0, 0));
    for (GameObject* c : {a, b}) {
        Walker* w = c->GetComponent<Walker>();
        // Looked up below this copy, so the pointer checks fail if a reference still leads to the
        // template's tray or to the other copy's.
        Holder* h = c->transform()->Find("Tray")->gameObject()->GetComponent<Holder>();
        EXPECT_TRUE(w->IsAwake());
        // Recorded during Awake: the reference must be wired before the copy wakes, not just by
        // the time the test looks.
        EXPECT_TRUE(w->trayInAwake);
        EXPECT_EQ(w->tray.get(), h);
        EXPECT_EQ(w->home.get(), c);
        EXPECT_EQ(h->owner.get(), w);
    }
    // Changing a copy must not reach the template, or every later copy would start with speed 99
    // instead of 2.5.
    a->GetComponent<Walker>()->speed = 99;
    EXPECT_FLOAT_EQ(Prefabs::Load("Prefabs/Customer")->GetComponent<Walker>()->speed, 2.5f);
}

TEST_F(PrefabStoreTest, PrefabInsidePrefabWithOverride) {
    GameObject* car = Prefabs::Instantiate("Prefabs/Car/Car01");
    ASSERT_NE(car, nullptr) << Prefabs::LastError();
    EXPECT_EQ(Prefabs::Load("Prefabs/Car/Car01")->name, "Car01");  // named after the file
    GameObject* driver = car->transform()->Find("Driver")->gameObject();
    Walker* w = driver->GetComponent<Walker>();
    // The value set by the outer prefab's override, where the Customer prefab's walker has 2.5.
    EXPECT_FLOAT_EQ(w->speed, 9.f);
    // The reference leads to the driver and not to the car, so references inside a nested prefab
    // stay within the nested part.
    EXPECT_EQ(w->home.get(), driver);
    EXPECT_EQ(w->tray.get(), driver->transform()->Find("Tray")->gameObject()->GetComponent<Holder>());
}

TEST_F(PrefabStoreTest, UnusablePrefabsGiveNothingAndSayWhy) {
    TempAssets tmp;
    // A and B contain each other. Loading A has to notice the loop and report the whole chain
    // instead of loading without end.
    tmp.Write("prefabs/A.json", R"({"children": [{"prefab": "Prefabs/B"}]})");
    tmp.Write("prefabs/B.json", R"({"children": [{"prefab": "Prefabs/A"}]})");
    tmp.Write("prefabs/Odd.json", R"({"components": [{"type": "Holder", "fields": {"owner": "/Elsewhere"}}]})");
    Assets::SetRoot(tmp.Root());
    // The fragment is searched for within the full error text, so the wording around it may change
    // without breaking the test.
    const struct {
        const char* path;
        const char* fragment;
    } cases[] = {
        {"Prefabs/Nope", "Nope.json: cannot open"},
        {"Burger", "must start with \"Prefabs/\""},
        {"Prefabs/", "must start with \"Prefabs/\""},
        {"Prefabs/../scenes/Shop", "unusable part"},
        {"Prefabs/A//B", "unusable part"},
        {"Prefabs/A", "contains itself (Prefabs/A -> Prefabs/B -> Prefabs/A)"},
        {"Prefabs/Odd", "Odd.json: /Odd: Holder.owner: no object at \"/Elsewhere\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Prefabs::Load(c.path), nullptr);
        // Read before Instantiate makes its own attempt at the same path. The message is printed
        // on failure to show what came instead.
        EXPECT_NE(Prefabs::LastError().find(c.fragment), std::string::npos) << Prefabs::LastError();
        EXPECT_EQ(Prefabs::Instantiate(c.path), nullptr);
    }
    // The refused prefabs must leave no half-built objects in the world, including Odd, which
    // fails over a reference and not over its syntax.
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(AssetsPaths, ResourcePathsMapIntoThePrefabFolder) {
    // This folder need not exist: PrefabFile works out a name from the path's text and succeeds
    // without the file being there.
    Assets::SetRoot("/data/assets");
    std::string file, error;
    ASSERT_TRUE(Assets::PrefabFile("Prefabs/Car/Car01", file, error));
    // The "Prefabs/" prefix becomes the lower-case folder "prefabs", subfolders and spaces are
    // kept, and ".json" is added.
    EXPECT_EQ(file, "/data/assets/prefabs/Car/Car01.json");
    ASSERT_TRUE(Assets::PrefabFile("Prefabs/Arrow/Waypoint Arrow", file, error));
    EXPECT_EQ(file, "/data/assets/prefabs/Arrow/Waypoint Arrow.json");
    EXPECT_EQ(Assets::ScenePath("Game_1"), "/data/assets/scenes/Game_1.json");
    // The root is shared by the whole process, so it is put back to the default search for the
    // tests that follow.
    Assets::SetRoot("");
}

TEST(AssetsPaths, DefaultRootIsFoundAndTheEnvironmentOverridesIt) {
    Assets::SetRoot("");
    // Kept as a copy, because the root changes several times before the last line compares against
    // it.
    std::string def = Assets::Root();
    EXPECT_TRUE(std::filesystem::is_directory(def)) << def;
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(def) / "scenes")) << def;

    ::setenv("SNACK_ASSETS", "/elsewhere/assets", 1);
    Assets::SetRoot("");  // forget the folder found before
    EXPECT_EQ(Assets::Root(), "/elsewhere/assets");
    Assets::SetRoot("/mine");
    EXPECT_EQ(Assets::Root(), "/mine");  // an explicit root wins
    ::unsetenv("SNACK_ASSETS");
    // Drops the explicit root, which would otherwise still win. With the variable gone too, the
    // search must end at the first folder again.
    Assets::SetRoot("");
    EXPECT_EQ(Assets::Root(), def);
}

}  // namespace
}  // namespace scenetest
