#include <gtest/gtest.h>

#include "app/desktop/core/VirtualJoystick.h"

using desktop::VirtualJoystick;
using engine::Vector2;

namespace {

void ExpectNear(Vector2 a, Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
}

TEST(VirtualJoystick, DragGivesDirectionAndReleaseGivesExactlyZero) {
    VirtualJoystick j;
    j.SetView(540, 960);
    const float r = j.radius();
    EXPECT_FALSE(j.PointerDown(0, 270, 100));  // the HUD strip at the top
    EXPECT_FALSE(j.touching());
    ASSERT_TRUE(j.PointerDown(0, 270, 700));
    EXPECT_EQ(j.Direction(), Vector2(0.f));  // resting where it went down

    struct Step {
        const char* what;
        float dx, dy;  // screen pixels, y down, in units of the radius
        Vector2 expect;
    };
    const Step steps[] = {
        {"half right", 0.5f, 0, {0.5f, 0}},
        {"up the screen is +y", 0, -0.5f, {0, 0.5f}},
        {"past the rim clamps to length 1", 3.f, 0, {1.f, 0}},
        {"diagonal past the rim", -2.f, 2.f, {-0.70710678f, -0.70710678f}},
        {"a tiny wobble is still", 0.02f, 0.01f, {0, 0}},
    };
    for (const Step& s : steps) {
        j.PointerMove(0, 270 + s.dx * r, 700 + s.dy * r);
        ExpectNear(j.Direction(), s.expect, s.what);
    }
    // The knob stays on the rim when the finger goes past it.
    j.PointerMove(0, 270 + 3 * r, 700);
    EXPECT_NEAR(j.knob().x, 270 + r, 1e-3f);

    // A second finger neither moves nor releases the stick.
    EXPECT_FALSE(j.PointerDown(2, 100, 800));
    j.PointerMove(2, 0, 900);
    j.PointerUp(2);
    EXPECT_TRUE(j.touching());
    ExpectNear(j.Direction(), {1.f, 0}, "held");
    j.PointerUp(0);
    EXPECT_EQ(j.Direction(), Vector2(0.f));
    EXPECT_FALSE(j.touching());
}

TEST(VirtualJoystick, KeysAndGamepadGiveTheSameVector) {
    VirtualJoystick j;
    j.Key(0, 1, true);
    ExpectNear(j.Direction(), {0, 1}, "up");
    j.Key(1, 0, true);
    ExpectNear(j.Direction(), {0.70710678f, 0.70710678f}, "up-right is not faster");
    j.Key(-1, 0, true);
    ExpectNear(j.Direction(), {0, 1}, "left and right cancel");
    j.Key(0, 1, false);
    j.Key(1, 0, false);
    j.Key(-1, 0, false);
    EXPECT_EQ(j.Direction(), Vector2(0.f));

    j.Stick(0.15f, -0.1f);
    EXPECT_EQ(j.Direction(), Vector2(0.f));  // inside the dead zone
    j.Stick(1.f, 0.f);
    ExpectNear(j.Direction(), {1, 0}, "full stick");
    j.Stick(0.f, -0.6f);
    ExpectNear(j.Direction(), {0, -0.5f}, "rescaled past the dead zone");

    // The touch stick wins over the others while held; ReleaseAll (focus lost) clears everything.
    j.SetView(540, 960);
    j.Key(0, 1, true);
    j.PointerDown(0, 200, 600);
    j.PointerMove(0, 200 + j.radius(), 600);
    ExpectNear(j.Direction(), {1, 0}, "touch first");
    j.ReleaseAll();
    EXPECT_EQ(j.Direction(), Vector2(0.f));
}

}  // namespace
