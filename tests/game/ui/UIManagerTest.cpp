// The HUD's money counter and unlock progress.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/state/GameManager.h"
#include "game/state/TempDataDir.h"
#include "game/ui/UIManager.h"

namespace {

using engine::PlayerPrefs;
using game::UIManager;

// Fills just the HUD fields that the money counter, the progress bar and the flying stars use. The
// constructor ends with one frame, so each test begins with a HUD that has already started; tests
// then set the unlock numbers by hand and call the progress methods directly.
struct Hud {
    testsupport::TempDataDir dir;
    engine::World world;
    game::GameManager* gm = nullptr;
    UIManager* hud = nullptr;

    Hud() {
        world.MakeCurrent();
        engine::GameObject* go = world.CreateGameObject("UIManager");
        gm = go->AddComponent<game::GameManager>();
        hud = go->AddComponent<UIManager>();
        hud->money = world.CreateGameObject("Money")->AddComponent<engine::Text>();
        hud->progress = world.CreateGameObject("Progress");
        hud->progressSlider = world.CreateGameObject("Slider", hud->progress->transform())->AddComponent<engine::Slider>();
        // The slider works in percent, so 104 percent has to stop at 100 while the text still
        // shows 104.
        hud->progressSlider->maxValue = 100.f;
        hud->progressText = world.CreateGameObject("ProgressText", hud->progress->transform())->AddComponent<engine::Text>();
        hud->star = world.CreateGameObject("Star");
        hud->star->SetActive(false);
        hud->creatStarPos = world.CreateGameObject("StarStart")->transform();
        hud->creatStarPos->SetPosition({500.f, 300.f, 0.f});
        hud->starTarget = world.CreateGameObject("StarTarget")->transform();
        hud->starTarget->SetPosition({100.f, 1800.f, 0.f});
        hud->pointUI = world.CreateGameObject("MapDot");
        hud->pointUI->SetActive(false);
        Frame();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60.f);
    }
    // Stars in flight are children of their start point. The hidden `star` object has no such
    // parent and is not counted.
    size_t Stars() const { return hud->creatStarPos->children().size(); }
};

// Thousands keep both decimals here, so 1500 reads 1.50K. After spending 1001 the remaining 499 is
// below 1000 and shown plain.
TEST(UIManagerMoney, CounterShowsTheMoneyWithTwoDecimals) {
    Hud h;
    h.gm->AddMoney(1500);
    EXPECT_EQ(h.hud->money->text, "1.50K");
    h.gm->UseMoney(1001);
    EXPECT_EQ(h.hud->money->text, "499");
}

// The percentage is cut off, not rounded: 20 of 21 is 95.2 and 22 of 21 is 104.8, shown as 95 and
// 104. With a total of 0 the result is 0 instead of a division by zero.
TEST(UIManagerProgress, PercentOfTheUnlocksAtLoad) {
    struct Case {
        int all, unlocked;
        const char* text;
        float slider;
    };
    for (Case c : {Case{21, 20, "95/100", 95.f}, Case{21, 21, "100/100", 100.f}, Case{21, 22, "104/100", 100.f},
                   Case{0, 5, "0/100", 0.f}}) {
        Hud h;
        h.hud->allNumber = c.all;
        h.hud->lockNumber = c.unlocked;
        h.hud->progress->SetActive(false);
        h.hud->ProgressValue();
        EXPECT_TRUE(h.hud->progress->activeSelf());
        EXPECT_EQ(h.hud->progressText->text, c.text);
        EXPECT_FLOAT_EQ(h.hud->progressSlider->value, c.slider);
    }
}

// All 21 unlocks are done in both cases, yet this call leaves MapPoint as it was and the dot just
// follows it. Setting it is left to a landing star.
TEST(UIManagerProgress, TheDotShowsAtLoadOnlyWhileMapPointIsSet) {
    for (int mapPoint : {0, 1}) {
        Hud h;
        PlayerPrefs::SetInt("MapPoint", mapPoint);
        h.hud->lockNumber = 21;
        h.hud->ProgressValue();
        EXPECT_EQ(h.hud->pointUI->activeSelf(), mapPoint == 1);
        EXPECT_EQ(PlayerPrefs::GetInt("MapPoint"), mapPoint);
    }
}

TEST(UIManagerProgress, BarHidesAfterItsDisplayTimeWhichAddsUp) {
    Hud h;
    h.Frame(60 * 6);  // the restore's own display time runs out
    EXPECT_FALSE(h.hud->progress->activeSelf());
    // Starting from zero makes the sum visible: the two calls below add up to 10 s.
    h.hud->progressTime = 0.f;
    h.hud->ProgressValue();
    h.hud->MoveStar();
    EXPECT_FLOAT_EQ(h.hud->progressTime, 10.f);
    h.Frame(60 * 9);
    EXPECT_TRUE(h.hud->progress->activeSelf());
    // 9 s plus 62 frames are 10.03 s, just past the total.
    h.Frame(62);
    EXPECT_FALSE(h.hud->progress->activeSelf());
}

// The new unlock is counted before the stars start, but the text stays at 95 until they land. The
// flight takes 0.6 + 1.5 = 2.1 s: at 120 frames the stars are still on their way, and at 132
// frames (2.2 s) they are gone, the text reads 100 and the dot is lit.
TEST(UIManagerProgress, StarsFlyAndOnlyLandingStarsRefreshTheNumbers) {
    Hud h;
    h.hud->lockNumber = 20;
    h.hud->ProgressValue();
    h.hud->lockNumber = 21;
    h.hud->MoveStar();
    EXPECT_EQ(h.Stars(), 4u);
    EXPECT_EQ(h.hud->progressText->text, "95/100");

    // 0.6 s scatter, then 1.5 s to the bar.
    h.Frame(60 * 2);
    EXPECT_EQ(h.hud->progressText->text, "95/100");
    EXPECT_FALSE(h.hud->pointUI->activeSelf());
    h.Frame(12);
    EXPECT_EQ(h.Stars(), 0u);
    EXPECT_EQ(h.hud->progressText->text, "100/100");
    EXPECT_TRUE(h.hud->pointUI->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("MapPoint"), 1);
}

// The count is 100 divided by allNumber, cut to a whole number: 21 gives 4 and 10 gives 10. 150
// gives 0, and a total of 0 must yield no stars instead of dividing.
TEST(UIManagerProgress, StarCountFollowsAllNumber) {
    struct Case {
        int all;
        size_t stars;
    };
    for (Case c : {Case{21, 4u}, Case{10, 10u}, Case{0, 0u}, Case{150, 0u}}) {
        Hud h;
        h.hud->allNumber = c.all;
        h.hud->MoveStar();
        EXPECT_EQ(h.Stars(), c.stars) << c.all;
    }
}

}  // namespace
