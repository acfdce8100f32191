// The loading overlay's door with reduced motion: the wings stay shut and the door fades,
// in a fraction of the slide's time; without it the wings slide and stay opaque.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiOptions.h"
#include "game/map/MapDoorAniControl.h"
#include "game/session/GameSession.h"
#include "game/state/Prefs.h"
#include "game/state/TempDataDir.h"

namespace {

struct Door {
    // Declared before the world, so the directory is there first and goes away only after the
    // world has been destroyed.
    testsupport::TempDataDir dir;
    engine::World world;
    engine::GameObject* overlay = nullptr;
    game::MapDoorAniControl* door = nullptr;
    engine::Image* left = nullptr;

    explicit Door(bool reducedMotion) {
        game::GameSession::Start(world);
        engine::UiOptions::reducedMotion = reducedMotion;
        overlay = world.CreateGameObject("Loading");
        // Kept inactive until both wings are assigned, because activating the overlay is what
        // starts the door.
        overlay->SetActive(false);
        overlay->AddComponent<engine::RectTransform>();
        door = overlay->AddComponent<game::MapDoorAniControl>();
        for (const char* side : {"DoorLeft", "DoorRight"}) {
            engine::GameObject* wing = world.CreateGameObject(side, overlay->transform());
            auto* rt = wing->AddComponent<engine::RectTransform>();
            engine::Image* image = wing->AddComponent<engine::Image>();
            (std::string(side) == "DoorLeft" ? door->doorLeft : door->doorRight) = rt;
            // Keeps the first wing only, which is the left one by the order of the list.
            if (!left) left = image;
        }
        game::Prefs::SetShowAnim(1);  // arriving: the door opens
        overlay->SetActive(true);
    }
    // The option is static and would otherwise carry over into the next test.
    ~Door() { engine::UiOptions::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60.f);
    }
    float Slide() const { return door->doorLeft->anchoredPosition().x; }
};

TEST(DoorFade, ReducedMotionFadesTheShutDoorQuickly) {
    Door d(true);
    // 8 frames are about 0.13 s, so the alpha must be somewhere in the middle while the wing has
    // not moved.
    d.Frames(8);  // about half the fade
    EXPECT_EQ(d.Slide(), 0.f);
    EXPECT_GT(d.left->color.a, 0.2f);
    EXPECT_LT(d.left->color.a, 0.8f);
    // 18 frames in all, 0.3 s: half of the slide's time.
    d.Frames(10);
    EXPECT_FALSE(d.overlay->activeSelf()) << "gone well before the slide's 0.6 s";
}

TEST(DoorFade, WithoutReducedMotionTheWingsSlide) {
    Door d(false);
    // 0.3 s is halfway through the slide, with the left wing well on its way towards negative x.
    d.Frames(18);
    EXPECT_LT(d.Slide(), -100.f);
    EXPECT_EQ(d.left->color.a, 1.f);
    EXPECT_TRUE(d.overlay->activeSelf());
    // 48 frames make 0.8 s, past the 0.6 s of the slide, so the overlay has switched itself off.
    d.Frames(30);
    EXPECT_FALSE(d.overlay->activeSelf());
}

}  // namespace
