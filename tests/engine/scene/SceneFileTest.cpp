// Reading scene files: values, prefab instances with overrides, references, errors.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Prefabs.h"
#include "SceneTestSupport.h"

namespace scenetest {
namespace {

// Gives these tests a suite name of their own; the world and the scene access come from SceneTest.
class SceneFile : public SceneTest {};

TEST_F(SceneFile, ObjectsComponentsAndValuesComeFromTheFile) {
    // Stops the test when loading fails, since the lines below use the objects directly, and
    // prints the loader's own error as the reason.
    ASSERT_TRUE(scenes().Load("Shop")) << scenes().LastError();

    GameObject* counter = world.FindRoot("Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->tag, "Counter");
    EXPECT_EQ(counter->layer, 3);
    Transform* t = counter->transform();
    EXPECT_EQ(t->localPosition(), Vector3(1, 0, 2));
    EXPECT_NEAR(t->localEulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));

    Probe* p = counter->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->price, 1.5f);
    EXPECT_EQ(p->label, "front");
    EXPECT_TRUE(p->open);
    EXPECT_EQ(p->offset, Vector3(1, 2, 3));
    // The outer parentheses keep the commas of the list from being read as separate macro
    // arguments.
    EXPECT_EQ(p->levels, (std::vector<int>{10, 20, 30}));
    // An assertion and not an expectation, because the next line indexes the second record.
    ASSERT_EQ(p->stages.size(), 2u);
    EXPECT_EQ(p->stages[1].price, 9);

    // Inactive object with a switched-off component: present, not awakened.
    GameObject* hidden = world.FindRoot("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    Probe* hp = hidden->GetComponent<Probe>();
    EXPECT_FALSE(hp->enabled());
    EXPECT_FALSE(hp->IsAwake());
}

// Two instances of one prefab stand side by side, one with overrides and one without. Comparing
// both with the template shows that an override reaches only its own instance.
TEST_F(SceneFile, PrefabInstanceTakesItsOverridesAndLeavesTheTemplateAlone) {
    ASSERT_TRUE(scenes().Load("Shop")) << scenes().LastError();

    GameObject* c1 = Lookup("Line/Customer1");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->tag, "Customer");  // from the prefab
    EXPECT_EQ(c1->transform()->localPosition(), Vector3(0, 0, 3));
    EXPECT_FLOAT_EQ(c1->GetComponent<Walker>()->speed, 4.f);
    // Overrides reach below the instance's root: here a child's component field, 8 in place of 3,
    // and on the next line the active flag of a grandchild.
    EXPECT_EQ(On<Holder>("Line/Customer1/Tray")->capacity, 8);
    EXPECT_FALSE(Lookup("Line/Customer1/Tray/Slot")->activeSelf());

    // The second instance has no overrides: prefab values, prefab name.
    GameObject* plain = Lookup("Line/Customer");
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->GetComponent<Walker>()->speed, 2.5f);
    EXPECT_EQ(On<Holder>("Line/Customer/Tray")->capacity, 3);
    EXPECT_TRUE(Lookup("Line/Customer/Tray/Slot")->activeSelf());

    // Loaded after both instances exist. Had an override been written into the template, this
    // would read 4 and 8 instead of 2.5 and 3.
    GameObject* tmpl = Prefabs::Load("Prefabs/Customer");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FLOAT_EQ(tmpl->GetComponent<Walker>()->speed, 2.5f);
    EXPECT_EQ(tmpl->transform()->Find("Tray")->gameObject()->GetComponent<Holder>()->capacity, 3);
}

// A path with a leading slash starts at the top of the file, others start at the object that holds
// the component. The type of the field decides whether the object, its transform or one of its
// components is stored.
TEST_F(SceneFile, ReferencesResolveByPathToObjectsAndComponents) {
    ASSERT_TRUE(scenes().Load("Shop")) << scenes().LastError();
    Probe* p = On<Probe>("Counter");
    ASSERT_NE(p, nullptr);

    EXPECT_EQ(p->line.get(), world.FindRoot("Line"));                       // absolute, object
    EXPECT_EQ(p->firstCustomer.get(), On<Walker>("Line/Customer1"));          // absolute, component
    EXPECT_EQ(p->spot.get(), Lookup("Counter/Spot")->transform());           // relative, transform
    EXPECT_EQ(p->self.get(), world.FindRoot("Counter"));                     // "."
    EXPECT_EQ(p->stages[0].point.get(), Lookup("Counter/Spot")->transform());  // inside a list of records
    EXPECT_EQ(p->stages[1].point.get(), Lookup("Line/Slot1")->transform());
    EXPECT_EQ(On<Probe>("Counter/Spot")->self.get(), world.FindRoot("Counter"));  // ".."

    // References inside each prefab copy point at that copy's own parts.
    for (const char* root : {"Line/Customer1", "Line/Customer"}) {
        SCOPED_TRACE(root);
        GameObject* c = Lookup(root);
        // The tray refers back to the walker and the walker to the tray, so a reference left on
        // the template or on the other instance would fail in at least one of the two rounds.
        Walker* w = c->GetComponent<Walker>();
        Holder* h = On<Holder>(std::string(root) + "/Tray");
        EXPECT_EQ(w->tray.get(), h);
        EXPECT_EQ(w->home.get(), c);
        EXPECT_EQ(h->owner.get(), w);
    }
}

// Probe and Walker note during Awake what they can see at that moment. The values checked here are
// those notes, not the present fields, so they pin down the loading order: build all, apply
// overrides, resolve references, then wake.
TEST_F(SceneFile, AwakeSeesEveryFieldAndReferenceAlreadySet) {
    ASSERT_TRUE(scenes().Load("Shop")) << scenes().LastError();
    Probe* p = On<Probe>("Counter");
    ASSERT_TRUE(p->awoken);
    EXPECT_EQ(p->countInAwake, 7);
    EXPECT_EQ(p->levelsInAwake, 3u);
    EXPECT_TRUE(p->selfInAwake);
    EXPECT_TRUE(p->otherRootFoundInAwake);  // the whole scene is in place before anything wakes
    // A reference to an object later in the file, with the instance's override applied.
    EXPECT_FLOAT_EQ(p->customerSpeedInAwake, 4.f);
    EXPECT_TRUE(On<Walker>("Line/Customer1")->trayInAwake);
}

// Running state goes under "state", which a scene may not hold: a dump reads back as a scene
// once that is dropped.
void DropRunningState(nlohmann::json& j) {
    // Removed before going deeper, so nothing inside it is visited. The key goes at every level,
    // which means that a component field called "state" would be lost as well.
    if (j.is_object()) j.erase("state");
    // The test for a container is needed: looping over a plain JSON number or string yields that
    // same value once, and the recursion would never end.
    if (j.is_object() || j.is_array())
        for (auto& v : j) DropRunningState(v);
}

// Dumps the scene, writes the dump as a scene file, loads that and dumps again. The two dumps must
// be equal, so a value that is written but not read back, or the reverse, shows up as a
// difference.
TEST_F(SceneFile, StateDumpReadsBackToTheSameState) {
    ASSERT_TRUE(scenes().Load("Shop")) << scenes().LastError();
    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* r : scenes().ActiveRoots()) objects.push_back(ObjectToJson(*r));
    // References are written out as absolute paths, which is what lets them resolve again when the
    // dump is loaded.
    EXPECT_EQ(DescribeToJson(*On<Probe>("Counter"))["firstCustomer"], "/Line/Customer1");
    DropRunningState(objects);

    TempAssets tmp;
    tmp.Write("scenes/Dump.json", nlohmann::json{{"objects", objects}}.dump(2));
    // From here on scenes are looked for in the temporary folder, so Shop has to be loaded before
    // this point.
    Assets::SetRoot(tmp.Root());
    ASSERT_TRUE(scenes().Load("Dump")) << scenes().LastError();
    nlohmann::json again = nlohmann::json::array();
    for (GameObject* r : scenes().ActiveRoots()) again.push_back(ObjectToJson(*r));
    // The second dump has running state of its own and needs the same treatment before the two can
    // be compared.
    DropRunningState(again);
    EXPECT_EQ(again, objects);
}

TEST_F(SceneFile, RunningStateIsDumpedApartAndCopiesStartItAfresh) {
    ASSERT_TRUE(scenes().Load("Shop")) << scenes().LastError();
    Holder* tray = On<Holder>("Line/Customer1/Tray");
    Probe* counter = On<Probe>("Counter");
    // Both values differ from what a fresh component starts with, so a copy that took them over
    // could not pass for a new one.
    tray->held = 5;
    counter->stages[1].reached = true;

    // The dump shows both kinds; the scene format keeps the running state apart.
    EXPECT_EQ(DescribeToJson(*tray)["held"], 5);
    EXPECT_EQ(DescribeToJson(*tray)["capacity"], 8);
    // Takes the first entry of the component list, so the tray's Holder must stay the first
    // component in the fixture. The same goes for Counter's Probe below.
    const nlohmann::json trayJson = ObjectToJson(*tray->gameObject())["components"][0];
    EXPECT_FALSE(trayJson["fields"].contains("held"));
    EXPECT_EQ(trayJson["state"], (nlohmann::json{{"held", 5}}));
    const nlohmann::json counterJson = ObjectToJson(*counter->gameObject())["components"][0];
    // The record is split too: price and point stay among the fields, while reached is found only
    // under "state".
    EXPECT_EQ(counterJson["fields"]["stages"][1], (nlohmann::json{{"price", 9}, {"point", "/Line/Slot1"}}));
    // Holds an entry for each record, also for the unchanged first one, so that position 1 here
    // still means stage 1 among the fields.
    EXPECT_EQ(counterJson["state"], (nlohmann::json{{"stages", {{{"reached", false}}, {{"reached", true}}}}}));

    // A copy takes the scene data (the instance's overrides included) and starts its own
    // counters and flags from the constructor's values.
    GameObject* copy = world.Instantiate(tray->gameObject());
    EXPECT_EQ(copy->GetComponent<Holder>()->capacity, 8);
    // Was 5 on the original. Only capacity is scene data, so the count starts at 0 in the copy.
    EXPECT_EQ(copy->GetComponent<Holder>()->held, 0);
    Probe* counterCopy = world.Instantiate(counter->gameObject())->GetComponent<Probe>();
    ASSERT_EQ(counterCopy->stages.size(), 2u);
    EXPECT_EQ(counterCopy->stages[1].price, 9);
    // The split holds inside a list as well: the copied record keeps its price of 9 but not the
    // flag set above.
    EXPECT_FALSE(counterCopy->stages[1].reached);
}

// --- refused files ---

struct BadCase {
    const char* what;
    // Null stands for the deeply nested text, which the test builds itself because it is too long
    // to write here.
    const char* scene;
    // Each of these must occur in the error, in whatever order. The first must also reach the log,
    // so it should be the most telling one.
    std::vector<const char*> fragments;
};

// The expected texts show how closely a fault can be placed. 1e400 does not fit a double, so
// parsing fails and only the file is named. 1e300 fits a double but not a float, so the error
// names object, component and field. 1e15 is whole but beyond 32 bits and counts as no integer.
// Faults in list records carry an index, as in stages[0], and several faults in one file are all
// reported together.
const BadCase kBadScenes[] = {
    {"number beyond double range",
     R"({"objects": [{"name": "Counter", "components": [{"type": "Probe", "fields": {"price": 1e400}}]}]})",
     {"Bad.json: ", "number overflow"}},
    {"number beyond float range",
     R"({"objects": [{"name": "Counter", "components": [{"type": "Probe", "fields": {"price": 1e300}}]}]})",
     {"Bad.json: /Counter: Probe.price: number out of range"}},
    {"position beyond float range",
     R"({"objects": [{"name": "Counter", "position": [0, 1e300, 0]}]})",
     {"Bad.json"}},
    {"integer beyond 32 bits",
     R"({"objects": [{"name": "Counter", "components": [{"type": "Probe", "fields": {"count": 1e15}}]}]})",
     {"Bad.json: /Counter: Probe.count: expected an integer"}},
    {"nested without end", nullptr, {"Bad.json: nested deeper than", "line 1, column"}},
    {"unknown field",
     R"({"objects": [{"name": "Counter", "components": [{"type": "Probe", "fields": {"cont": 3}}]}]})",
     {"Bad.json: /Counter: Probe.cont: unknown field"}},
    {"unknown field inside a list of records",
     R"({"objects": [{"name": "Counter", "components": [{"type": "Probe", "fields": {"stages": [{"prise": 1}]}}]}]})",
     {"Bad.json: /Counter: Probe.stages[0].prise: unknown field"}},
    {"unknown component type",
     R"({"objects": [{"name": "Counter", "components": [{"type": "Prob"}]}]})",
     {"Bad.json: /Counter: unknown component type \"Prob\""}},
    {"reference to nothing",
     R"({"objects": [{"name": "Counter", "children": [{"name": "Spot",
         "components": [{"type": "Probe", "fields": {"line": "/Nowhere"}}]}]}]})",
     {"Bad.json: /Counter/Spot: Probe.line: no object at \"/Nowhere\""}},
    {"reference to an object without the component",
     R"({"objects": [{"name": "Counter", "components": [{"type": "Probe", "fields": {"firstCustomer": "."}}]}]})",
     {"/Counter: Probe.firstCustomer: \".\" has no component of type", "Walker"}},
    {"reference above the top of the file",
     R"({"objects": [{"name": "Counter", "components": [{"type": "Probe", "fields": {"line": "../Other"}}]}]})",
     {"/Counter: Probe.line: \"../Other\" goes above the top of the file"}},
    {"wrong value type, every problem listed",
     R"({"objects": [{"name": "Counter", "components": [{"type": "Probe",
         "fields": {"count": "seven", "offset": [1, 2], "stages": [{"price": 1}, {"price": true}]}}]}]})",
     {"/Counter: Probe.count: expected an integer, got \"seven\"",
      "/Counter: Probe.offset: expected an array of 3 numbers", "/Counter: Probe.stages[1].price: expected an integer"}},
    {"unknown object key",
     R"({"objects": [{"name": "Counter", "compnents": []}]})",
     {"Bad.json: /Counter: unknown key \"compnents\""}},
    {"broken JSON", R"({"objects": [{"name": "Counter",, }]})", {"Bad.json: parse error at line 1"}},
    {"missing prefab",
     R"({"objects": [{"prefab": "Prefabs/Nope", "name": "N"}]})",
     {"Bad.json: /N: prefab \"Prefabs/Nope\" cannot be used", "Nope.json: cannot open"}},
    {"override of a child the prefab lacks",
     R"({"objects": [{"prefab": "Prefabs/Customer", "overrides": [{"path": "Tary", "active": false}]}]})",
     {"Bad.json: /Customer: overrides[0]: the prefab instance has no child \"Tary\""}},
    {"running state in a scene",
     R"({"objects": [{"name": "Box", "components": [{"type": "Holder", "fields": {"capacity": 2, "held": 1}}]}]})",
     {"Bad.json: /Box: Holder.held: running state, which a scene cannot set"}},
    {"running state inside a record",
     R"({"objects": [{"name": "Counter", "components": [{"type": "Probe", "fields": {"stages": [{"price": 1, "reached": true}]}}]}]})",
     {"Bad.json: /Counter: Probe.stages[0].reached: running state, which a scene cannot set"}},
    {"running state in an override",
     R"({"objects": [{"prefab": "Prefabs/Customer", "overrides": [{"path": "Tray", "type": "Holder", "fields": {"held": 2}}]}]})",
     {"Bad.json: /Customer/Tray: Holder.held: running state, which a scene cannot set"}},
    {"a dump's running state in a scene",
     R"({"objects": [{"name": "Box", "components": [{"type": "Holder", "fields": {}, "state": {"held": 1}}]}]})",
     {"Bad.json: /Box: Holder: \"state\" is running state, which a scene cannot set"}},
    {"override of an unknown field",
     R"({"objects": [{"prefab": "Prefabs/Customer", "overrides": [{"path": "Tray", "type": "Holder", "fields": {"size": 2}}]}]})",
     {"Bad.json: /Customer/Tray: Holder.size: unknown field"}},
};

// Loads a good scene first, then tries each bad one on top of it. A refused load must leave that
// scene active and complete, which is why the world is checked again after every case.
TEST_F(SceneFile, BadScenesAreRefusedWithFileObjectAndFieldAndLeaveNothingBehind) {
    TempAssets tmp;
    // The override cases need a prefab that does load, or they would fail for the wrong reason.
    // Prefabs/Nope is left out, as its absence is what that case tests.
    tmp.CopyFixture("prefabs/Customer.json");
    tmp.Write("scenes/Good.json", R"({"objects": [{"name": "Keep", "components": [{"type": "Probe"}]}]})");
    Assets::SetRoot(tmp.Root());
    ASSERT_TRUE(scenes().Load("Good")) << scenes().LastError();
    // Counted after the good scene is in place. Any rise later means parts of a refused scene were
    // left behind, any fall that the old scene was taken down.
    const size_t objects = world.ObjectCount();

    // 100000 open brackets, closed again, so the text is balanced and only its depth is at fault.
    // A reader that recursed without a limit could run out of stack here.
    const std::string deep = "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const BadCase& c : kBadScenes) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file, so the loader has to read it afresh on each call.
        tmp.Write("scenes/Bad.json", c.scene ? c.scene : deep.c_str());
        // New for each case, so a message logged by an earlier one cannot satisfy the check below.
        LogCapture log;
        EXPECT_FALSE(scenes().Load("Bad"));
        const std::string& err = scenes().LastError();
        for (const char* f : c.fragments) EXPECT_NE(err.find(f), std::string::npos) << "missing: " << f << "\nin: " << err;
        EXPECT_TRUE(log.Contains(c.fragments[0]));
        EXPECT_EQ(world.ObjectCount(), objects);
        EXPECT_EQ(scenes().Active().name, "Good");
        EXPECT_NE(world.FindRoot("Keep"), nullptr);
    }
}

TEST_F(SceneFile, BadNamesAndMissingFilesLoadNothing) {
    const size_t objects = world.ObjectCount();
    // An empty name, a way out of the folder, a file extension, a blank and a subfolder are turned
    // down for the name itself, before any question of whether such a file exists.
    for (const char* name : {"", "../scenes/Shop", "Shop.json", "Game 1", "Shop/Kitchen"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(scenes().Load(name));
        EXPECT_NE(scenes().LastError().find("is not valid"), std::string::npos);
    }
    // A well-formed name gets past that check and fails only when the file is opened, hence the
    // different message.
    EXPECT_FALSE(scenes().Load("Nowhere"));
    EXPECT_NE(scenes().LastError().find("Nowhere.json: cannot open"), std::string::npos);
    EXPECT_EQ(world.ObjectCount(), objects);
    // No scene was loaded before these attempts, so there must still be no active one.
    EXPECT_FALSE(scenes().Active().IsValid());
}

}  // namespace
}  // namespace scenetest
