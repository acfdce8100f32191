/*
 * Loads small boot scenes from the test data, steps a world in fixed frames until another scene
 * becomes active, and checks which restaurant came up and how long that took. The stored
 * LoadingScene value picks the restaurant, and a filled bar, the forced entry time or a direct
 * LoadNext call lets it in. The last two tests need no boot scene: one drives the loading bar
 * alone, the other checks its label text. The asset root and the analytics are global, so the
 * fixture sets them before each boot test and resets them afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/GameInit.h"
#include "game/ads/LoadingProgress.h"
#include "game/registry/GameComponents.h"
#include "game/state/Prefs.h"
#include "game/state/TempDataDir.h"
#include "sdk/analytics/Analytics.h"

using game::GameInit;
using game::LoadingProgress;

namespace {

constexpr float kFrame = 1.f / 60.f;

// The component types have to be registered before a scene is loaded, since the scene data refers
// to them by name.
struct Boot : ::testing::Test {
    Boot() {
        // Only the two widgets the boot scene uses.
        engine::ComponentRegistry::Instance().Register<engine::Image>("Image");
        engine::ComponentRegistry::Instance().Register<engine::Text>("Text");
        game::RegisterGameComponents();
        engine::Assets::SetRoot(std::string(SNACK_SOURCE_DIR) + "/tests/game/ads/data");
        sdk::Analytics::Install(nullptr);
    }
    ~Boot() override {
        engine::Assets::SetRoot("");
        sdk::Analytics::Install(nullptr);
    }
    std::string Active() const { return engine::SceneManager::GetActiveScene().name; }
    // Frames until the active scene is no longer the boot scene; the seconds it took.
    float RunUntilLeft(const std::string& boot, float limit = 10.f) {
        // Time is the sum of the frames stepped. At the limit the function returns normally, so
        // callers also check the active scene to tell a slow boot from one that never left.
        float t = 0;
        while (Active() == boot && t < limit) {
            world.Step(kFrame);
            t += kFrame;
        }
        return t;
    }

    // Members are built before the constructor body and destroyed in reverse order, so the data
    // directory exists before the world and outlives it.
    testsupport::TempDataDir dir;
    engine::World world;
};

}  // namespace

TEST_F(Boot, FirstLaunchEntersGame1AfterTheBarHasFilled) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    // No frame has been stepped yet, so loading the scene alone must have set up the analytics and
    // the frame rate.
    EXPECT_TRUE(sdk::Analytics::Current().IsInitialized());
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    float t = RunUntilLeft("Boot");
    EXPECT_EQ(Active(), "Game_1");
    EXPECT_NEAR(t, 4.5f, 0.1f);  // the bar, not the 5 s fallback
    EXPECT_EQ(game::Prefs::ShowAnim(), -1);
}

TEST_F(Boot, EntersTheRestaurantStoredInLoadingScene) {
    // Stored before the scene is loaded, so that the boot step finds it.
    game::Prefs::SetLoadingScene(2);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    RunUntilLeft("Boot");
    EXPECT_EQ(Active(), "Game_2");
    // An object from the restaurant's own data shows that its content was loaded, not just that
    // the name changed.
    EXPECT_TRUE(world.FindRoot("Restaurant2"));
}

TEST_F(Boot, LoadingSceneNamingNoRestaurantFallsBackTo1) {
    // One value above the restaurants and two below them. Each pass has its own log capture, so a
    // warning from an earlier pass cannot satisfy the check.
    for (int stored : {7, 0, -3}) {
        SCOPED_TRACE(stored);
        game::Prefs::SetLoadingScene(stored);
        engine::LogCapture log;
        ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
        RunUntilLeft("Boot");
        EXPECT_EQ(Active(), "Game_1");
        EXPECT_TRUE(log.Contains("\"LoadingScene\" is " + std::to_string(stored)));
    }
}

// With no bar to report that it is full, only the forced entry after 5 s can end the boot scene.
TEST_F(Boot, WithoutTheBarTheRestaurantComesInAfterTheForcedEntryTime) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("BootWithoutBar"));
    float t = RunUntilLeft("BootWithoutBar");
    EXPECT_EQ(Active(), "Game_1");
    EXPECT_NEAR(t, 5.f, 0.1f);
}

TEST_F(Boot, LoadNextLetsTheLoadedRestaurantInAtOnce) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("BootWithoutBar"));
    // Half a second gives the restaurant time to load in the background while the boot scene stays
    // active.
    world.Run(0.5f);
    EXPECT_EQ(Active(), "BootWithoutBar");
    world.FindRoot("GameInit")->GetComponent<GameInit>()->LoadNext();
    float t = RunUntilLeft("BootWithoutBar");
    EXPECT_EQ(Active(), "Game_1");
    // Without the call about 4.5 s would still be left.
    EXPECT_LT(t, 0.2f);
}

TEST_F(Boot, LoadingBarFillsInThreeStretchesAndShowsThePercentage) {
    // The bar alone, without a boot step to end the scene.
    engine::GameObject* bar = world.CreateGameObject("Loading");
    // The bar receives no references; it has to find its image and text among its children, so
    // both exist before the component is added.
    auto* fill = world.CreateGameObject("Fill", bar->transform())->AddComponent<engine::Image>();
    auto* num = world.CreateGameObject("Num", bar->transform())->AddComponent<engine::Text>();
    bar->AddComponent<LoadingProgress>();
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.f);

    struct Check {
        float at;
        float fill;
    };
    float t = kFrame;
    // The fill climbs to 0.3 in the first two seconds, to 0.98 during the third, and creeps to 1
    // by 4.5 s. The points between are halfway values: at 2.5 s, 0.3 + 0.68 / 2 = 0.64.
    for (Check c : {Check{1.f, 0.15f}, Check{2.f, 0.3f}, Check{2.5f, 0.64f}, Check{3.f, 0.98f}, Check{3.75f, 0.99f},
                    Check{4.5f, 1.f}, Check{8.f, 1.f}}) {
        // The small margin keeps rounding in the summed frame times from adding an extra frame.
        while (t < c.at - 1e-4f) {
            world.Step(kFrame);
            t += kFrame;
        }
        // In the steepest stretch one frame moves the fill by 0.68 / 60, about 0.0113, so the
        // tolerance allows one frame of difference.
        EXPECT_NEAR(fill->fillAmount, c.fill, 0.012f) << "at " << c.at;
    }
    EXPECT_EQ(num->text, "LOADING...100%");  // and it stays there while the scene loads
}

// Halves round up, so 98.5 shows as 99 and 99.5 already as 100. Values above 1 are not capped:
// 12.345 becomes 1234.5 percent, shown as 1,235.
TEST(LoadingProgressLabel, WholePercentWithGroupSeparators) {
    EXPECT_EQ(LoadingProgress::Label(0.f), "LOADING...0%");
    EXPECT_EQ(LoadingProgress::Label(0.3f), "LOADING...30%");
    EXPECT_EQ(LoadingProgress::Label(0.985f), "LOADING...99%");
    EXPECT_EQ(LoadingProgress::Label(0.995f), "LOADING...100%");
    EXPECT_EQ(LoadingProgress::Label(1.f), "LOADING...100%");
    EXPECT_EQ(LoadingProgress::Label(12.345f), "LOADING...1,235%");
}
