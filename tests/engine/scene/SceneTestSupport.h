/*
 * Gives scene tests components that record what they saw when they woke, a temporary asset folder
 * and a fixture that owns the world. SetUp registers the components and sets the asset root before
 * the test body runs, so a scene can be loaded by name at once. Describe ties fields to scene
 * data, Awake copies what is already filled in, and the test compares those copies after the load.
 * Probe's wake count is static, so SetUp zeroes it for each test.
 */
#pragma once
// Small components and helpers shared by the scene tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "support/Platform.h"

namespace scenetest {

using namespace engine;

struct Holder;

struct Walker : Component {
    float speed = 1;
    Ref<Holder> tray;
    Ref<GameObject> home;
    bool trayInAwake = false;
    void Describe(Describer& d) override { d("speed", speed)("tray", tray)("home", home); }
    // Stored at once, because a look at tray after the load could not tell whether it was linked
    // before or after Awake.
    void Awake() override { trayInAwake = static_cast<bool>(tray); }
};

struct Holder : Component {
    int capacity = 0;
    Ref<Walker> owner;
    int held = 0;  // running state
    // held goes through State and not the plain call, which keeps the running value apart from the
    // authored capacity and owner.
    void Describe(Describer& d) override { d("capacity", capacity)("owner", owner).State("held", held); }
};

struct Stage {
    int price = 0;
    Ref<Transform> point;
    bool reached = false;  // running state inside a record of scene data
    void Describe(Describer& d) { d("price", price)("point", point).State("reached", reached); }
};

struct Probe : Component {
    int count = 0;
    float price = 0;
    std::string label;
    bool open = false;
    Vector3 offset{0.f};
    std::vector<int> levels;
    std::vector<Stage> stages;
    Ref<GameObject> line;
    Ref<Walker> firstCustomer;
    Ref<Transform> spot;
    Ref<GameObject> self;

    // What Awake saw.
    bool awoken = false;
    // Starts at -1 so that a Probe whose Awake never ran differs from one that woke with count at
    // 0.
    int countInAwake = -1;
    size_t levelsInAwake = 0;
    float customerSpeedInAwake = -1;
    bool selfInAwake = false;
    bool otherRootFoundInAwake = false;
    static inline int awakeCalls = 0;

    void Describe(Describer& d) override {
        d("count", count)("price", price)("label", label)("open", open)("offset", offset);
        d("levels", levels)("stages", stages)("line", line)("firstCustomer", firstCustomer);
        d("spot", spot)("self", self);
    }
    void Awake() override {
        ++awakeCalls;
        awoken = true;
        countInAwake = count;
        levelsInAwake = levels.size();
        if (firstCustomer) customerSpeedInAwake = firstCustomer->speed;
        selfInAwake = self.get() == gameObject();
        otherRootFoundInAwake = world().Find("Line/Customer1") != nullptr;
    }
};

// Counts frames through a repeating timer and a routine, into counters the test keeps.
struct Ticker : Component {
    std::shared_ptr<int> timerTicks = std::make_shared<int>(0);
    std::shared_ptr<int> routineTicks = std::make_shared<int>(0);
    void Start() override {
        auto t = timerTicks;
        // The lambda holds its own share of the counter and not this, so a tick needs no access to
        // the component and a test can keep the counter after the Ticker is gone.
        InvokeRepeating("tick", 0.f, 0.01f, [t] { ++*t; });
        StartCoroutine(Loop(routineTicks));
    }
    // Static, with the counter passed by value: the coroutine frame keeps its own copy of the
    // pointer across each suspension and does not depend on a live Ticker.
    static Routine Loop(std::shared_ptr<int> n) {
        while (true) {
            ++*n;
            co_await NextFrame();
        }
    }
};

inline void RegisterSceneTestComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Register<Walker>("Walker");
    r.Register<Holder>("Holder");
    r.Register<Probe>("Probe");
    r.Register<Ticker>("Ticker");
}

inline std::string FixtureDir() { return std::string(SNACK_SOURCE_DIR) + "/tests/engine/scene/data"; }

// A throw-away asset folder for files written by a test.
class TempAssets {
public:
    TempAssets() {
        // Shared by all instances in the process, so two folders alive at once end in different
        // numbers, such as -1 and -2.
        static int n = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("snack-scene-" + testsupport::ProcessTag() + "-" + std::to_string(++n));
        std::filesystem::create_directories(dir_);
    }
    ~TempAssets() {
        // With an error code remove_all reports a failure instead of throwing, which in a
        // destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Root() const { return dir_.string(); }
    void Write(const std::string& rel, const std::string& text) const {
        auto p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream closes at the end of this statement, so a load right after Write
        // reads the whole text.
        std::ofstream(p) << text;
    }
    void CopyFixture(const std::string& rel) const {
        std::ifstream in(FixtureDir() + "/" + rel);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Write(rel, text);
    }

private:
    std::filesystem::path dir_;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSceneTestComponents();
        Assets::SetRoot(FixtureDir());
        Probe::awakeCalls = 0;
        Log::SetConsoleEnabled(false);  // the refused files are expected; captures still see the lines
    }
    void TearDown() override {
        Assets::SetRoot("");
        Log::SetConsoleEnabled(true);
    }

    SceneManager& scenes() { return world.Get<SceneManager>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60.f);
    }
    template <class T>
    T* On(const std::string& path) {
        GameObject* go = Lookup(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // "Root/Child" including inactive objects.
    GameObject* Lookup(const std::string& path) {
        // Without a slash this is npos and substr(0, npos) is the whole path, so "Counter" is
        // looked up as a root. "Line/Customer/Driver" splits at 4 into the root Line and the child
        // path Customer/Driver.
        size_t slash = path.find('/');
        GameObject* root = world.FindRoot(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }

    World world;
};

}  // namespace scenetest
