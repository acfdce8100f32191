// Scene variants: a scene named as a base, with objects left out, added and overridden.
#include <gtest/gtest.h>

#include "engine/scene/JsonFields.h"
#include "engine/scene/Prefabs.h"
#include "SceneTestSupport.h"

namespace scenetest {
namespace {

class SceneVariant : public SceneTest {
protected:
    // Every root in the file format, and the objects of every Probe in creation order.
    std::pair<nlohmann::json, std::vector<std::string>> Picture() {
        nlohmann::json roots = nlohmann::json::array();
        for (GameObject* r : scenes().ActiveRoots()) roots.push_back(ObjectToJson(*r));
        std::vector<std::string> order;
        for (Probe* p : world.FindObjectsOfType<Probe>()) order.push_back(ObjectPath(p->gameObject()));
        return {roots, order};
    }
};

TEST_F(SceneVariant, GivesTheWorldOfTheSameSceneWrittenOut) {
    ASSERT_TRUE(scenes().Load("ShopNightWritten")) << scenes().LastError();
    auto written = Picture();
    ASSERT_TRUE(scenes().Load("ShopNight")) << scenes().LastError();
    auto variant = Picture();
    EXPECT_EQ(variant.first, written.first);
    // Added objects are made in their place, so scene order (and Update order) is the file's.
    EXPECT_EQ(variant.second, written.second);
    // Two equal lists could both be wrong, so the count and one position are pinned as well: the
    // added Slot2 is third of six, not last.
    ASSERT_EQ(variant.second.size(), 6u);
    EXPECT_EQ(variant.second[2], "/Line/Slot2");
}

TEST_F(SceneVariant, ReferencesCrossBetweenBaseAndAddedObjectsAndAwakeSeesThem) {
    ASSERT_TRUE(scenes().Load("ShopNight")) << scenes().LastError();
    Probe* counter = On<Probe>("Counter");
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(counter->stages.size(), 2u);
    EXPECT_EQ(counter->stages[1].point.get(), Lookup("Line/Slot2")->transform());  // base -> added
    EXPECT_EQ(On<Probe>("Lamp")->firstCustomer.get(), On<Walker>("Line/Customer1"));  // added -> base
    EXPECT_EQ(On<Probe>("Line/Slot2")->line.get(), Lookup("Line"));
    EXPECT_TRUE(On<Probe>("Lamp")->awoken);
    // Awake copies the speed only through a linked firstCustomer and otherwise leaves -1, so 4
    // shows that Customer1 was linked and had its speed before Lamp woke.
    EXPECT_FLOAT_EQ(On<Probe>("Lamp")->customerSpeedInAwake, 4.f);
    // Lookup also finds inactive objects, so null means these two were left out of the scene and
    // not merely switched off.
    EXPECT_EQ(Lookup("Hidden"), nullptr);
    EXPECT_EQ(Lookup("Line/Slot1"), nullptr);
    // The base file is untouched by its variant.
    ASSERT_TRUE(scenes().Load("Shop")) << scenes().LastError();
    EXPECT_EQ(On<Probe>("Counter")->label, "front");
    EXPECT_NE(Lookup("Line/Slot1"), nullptr);
    EXPECT_FLOAT_EQ(On<Walker>("Line/Customer")->speed, 2.5f);
}

TEST_F(SceneVariant, LoadsInTheBackgroundToo) {
    auto op = scenes().LoadAsync("ShopNight");
    op->allowSceneActivation = true;
    // Gives the load at most ten frames, so one that never finishes fails the check below instead
    // of hanging the run.
    for (int i = 0; i < 10 && !op->isDone; ++i) Frames(1);
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(op->error, "");
    EXPECT_NE(Lookup("Line/Customer/Driver"), nullptr);
}

struct BadVariant {
    const char* what;
    const char* scene;
    std::vector<const char*> fragments;
};

// Positions in the messages count from zero, so the first entry of a list is remove[0] or add[0],
// and the index pair [0, 1] asks for two Probes on Counter. The last case expects Shop.json in the
// message and not Bad.json, because the reference left dangling by the removal is written in the
// base.
const BadVariant kBadVariants[] = {
    {"missing base", R"({"base": "Nope"})", {"Bad.json: the base scene \"Nope\" cannot be read", "Nope.json: cannot open"}},
    {"base that is a variant", R"({"base": "Middle"})", {"Bad.json: the base scene \"Middle\" is itself a variant"}},
    {"objects in a variant", R"({"base": "Shop", "objects": []})", {"Bad.json: unknown key \"objects\""}},
    {"removing what the base lacks", R"({"base": "Shop", "remove": ["/Line/Slot9"]})",
     {"Bad.json: remove[0]: the base has no object \"/Line/Slot9\" to remove"}},
    {"adding under nothing", R"({"base": "Shop", "add": [{"parent": "/Nope", "object": {"name": "X"}}]})",
     {"Bad.json: add[0]: no object \"/Nope\" to add to"}},
    {"adding before a child that is not there",
     R"({"base": "Shop", "add": [{"parent": "/Line", "before": "Zed", "object": {"name": "X"}}]})",
     {"Bad.json: add[0]: no object \"/Line\" with a child \"Zed\" to add to"}},
    {"override of nothing", R"({"base": "Shop", "overrides": [{"path": "/Line/Nope", "active": false}]})",
     {"Bad.json: overrides[0]: no object at \"/Line/Nope\""}},
    {"override without a scene path", R"({"base": "Shop", "overrides": [{"path": "Line", "active": false}]})",
     {"Bad.json: overrides[0] must be an object with a \"path\""}},
    {"another prefab for an object that is not an instance",
     R"({"base": "Shop", "overrides": [{"path": "/Counter", "prefab": "Prefabs/Customer"}]})",
     {"Bad.json: /Counter: \"prefab\" can only replace the prefab of an instance"}},
    {"unknown field, named in the variant",
     R"({"base": "Shop", "overrides": [{"path": "/Counter", "type": "Probe", "fields": {"cout": 1}}]})",
     {"Bad.json: /Counter: Probe.cout: unknown field"}},
    {"index past the components",
     R"({"base": "Shop", "overrides": [{"path": "/Counter", "type": "Probe", "index": [0, 1], "fields": {"count": 1}}]})",
     {"Bad.json: /Counter: overrides[0]: no Probe components #0 to #1"}},
    {"the base still points at a removed object", R"({"base": "Shop", "remove": ["/Line/Slot1"]})",
     {"Shop.json: /Counter: Probe.stages[1].point: no object at \"/Line/Slot1\""}},
};

TEST_F(SceneVariant, BadVariantsAreRefusedNamingTheFileAndLeaveTheSceneAlone) {
    TempAssets tmp;
    tmp.CopyFixture("prefabs/Customer.json");
    tmp.CopyFixture("scenes/Shop.json");
    tmp.Write("scenes/Middle.json", R"({"base": "Shop"})");
    // Switched before the first Load, so every scene below comes from the temporary folder and the
    // shared fixtures are not written to.
    Assets::SetRoot(tmp.Root());
    // Middle has two parts to play: it is the valid scene that must survive each refusal, and it
    // is the base in the second case, refused there because it names a base itself.
    ASSERT_TRUE(scenes().Load("Middle")) << scenes().LastError();
    // Taken once before the loop, so objects left behind by one round also show up in the rounds
    // after it.
    const size_t objects = world.ObjectCount();
    for (const BadVariant& c : kBadVariants) {
        SCOPED_TRACE(c.what);
        tmp.Write("scenes/Bad.json", c.scene);
        EXPECT_FALSE(scenes().Load("Bad"));
        const std::string& err = scenes().LastError();
        // Each fragment must be in the one message: a missing base has to name both Bad.json,
        // which asked for it, and Nope.json, which could not be opened.
        for (const char* f : c.fragments) EXPECT_NE(err.find(f), std::string::npos) << "missing: " << f << "\nin: " << err;
        EXPECT_EQ(world.ObjectCount(), objects);
        EXPECT_EQ(scenes().Active().name, "Middle");
    }
}

TEST_F(SceneVariant, BuildsUnderAHolderWithoutWakingAnything) {
    GameObject* holder = world.CreateGameObject("holder");
    // Switched off before the build, since the objects are created under this holder and the check
    // on Lamp below expects that none of its Awake code ran.
    holder->SetActive(false);
    std::string error;
    ASSERT_TRUE(BuildSceneUnder(world, "ShopNight", holder->transform(), error)) << error;
    // ASSERT and not EXPECT, because the test must stop here if there are fewer than three
    // children: the next line reads index 2.
    ASSERT_EQ(holder->transform()->children().size(), 3u);
    Transform* lamp = holder->transform()->children()[2];
    EXPECT_EQ(lamp->gameObject()->name, "Lamp");
    EXPECT_FALSE(lamp->gameObject()->GetComponent<Probe>()->awoken);
    EXPECT_FALSE(BuildSceneUnder(world, "Nope", holder->transform(), error));
    EXPECT_NE(error.find("Nope.json"), std::string::npos);
    // Still three, so the failed build left nothing half made under the holder and kept what the
    // first one had put there.
    EXPECT_EQ(holder->transform()->children().size(), 3u);
}

}  // namespace
}  // namespace scenetest
