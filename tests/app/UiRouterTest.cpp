#include <gtest/gtest.h>

#include "app/desktop/core/UiRouter.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// A 540 x 960 view shows the 1080 x 1920 canvas at half size.
class UiRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* root = w.CreateGameObject("HUD");
        root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>();
        // A panel over the top-left quarter of the screen, a button inside its corner.
        panel = Widget(root->transform(), {0, 1}, {540, 960});
        panel->AddComponent<Image>();
        GameObject* b = Widget(panel->transform(), {0, 1}, {200, 200});
        b->AddComponent<Image>();
        button = b->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    GameObject* Widget(Transform* parent, Vector2 anchor, Vector2 size) {
        GameObject* go = w.CreateGameObject("W", parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
        rt->sizeDelta = size;
        rt->SetAnchoredPosition({0, 0});
        return go;
    }
    bool Down(float x, float y) { return router.Down(w, 0, x, y, 540, 960); }
    void Move(float x, float y) { router.Move(w, 0, x, y, 540, 960); }
    bool Up(float x, float y) { return router.Up(w, 0, x, y, 540, 960); }

    World w;
    GameObject* panel = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    desktop::UiRouter router;
};

TEST_F(UiRouterTest, ReleaseOverTheButtonClicks) {
    EXPECT_TRUE(Down(50, 50));  // the button covers pixels 0..100
    EXPECT_EQ(router.pressed(), button);
    EXPECT_TRUE(Up(60, 40));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(router.pressed(), nullptr);
}

TEST_F(UiRouterTest, DraggingOffCancelsTheClick) {
    EXPECT_TRUE(Down(50, 50));
    Move(250, 200);  // still on the panel, off the button
    EXPECT_EQ(router.pressed(), nullptr);
    Move(50, 50);
    EXPECT_EQ(router.pressed(), button);
    Move(250, 200);
    EXPECT_TRUE(Up(250, 200));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiRouterTest, PanelsStopTouchesAndTheRestGoesToTheJoystick) {
    EXPECT_TRUE(Down(250, 200));  // the panel takes it: no stick under panels
    EXPECT_EQ(router.pressed(), nullptr);
    EXPECT_TRUE(Up(250, 200));
    EXPECT_FALSE(Down(400, 700));  // open floor
    EXPECT_FALSE(Up(400, 700));
    panel->GetComponent<Image>()->raycastTarget = false;
    EXPECT_FALSE(Down(250, 200));  // a panel that lets touches through
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiRouterTest, UnusableButtonsAndOtherFingers) {
    button->interactable = false;
    EXPECT_TRUE(Down(50, 50));
    EXPECT_EQ(router.pressed(), nullptr);
    EXPECT_TRUE(Up(50, 50));
    EXPECT_EQ(clicks, 0);
    button->interactable = true;

    EXPECT_TRUE(Down(50, 50));
    // A second finger neither steals nor ends the press.
    EXPECT_FALSE(router.Down(w, 3, 50, 50, 540, 960));
    EXPECT_FALSE(router.Up(w, 3, 50, 50, 540, 960));
    EXPECT_EQ(clicks, 0);
    // A button hidden while held does not click.
    button->gameObject()->SetActive(false);
    EXPECT_TRUE(Up(50, 50));
    EXPECT_EQ(clicks, 0);
}

}  // namespace
