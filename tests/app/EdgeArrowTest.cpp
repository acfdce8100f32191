// Where the guide's edge arrow stands and which way it points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/desktop/core/EdgeArrow.h"
#include "engine/ui/UiOptions.h"
#include "render/Canvas.h"

namespace desktop {
namespace {

constexpr float kW = 540.f, kH = 960.f, kMargin = 30.f;

TEST(EdgeArrow, NoneWhileThePointIsOnTheView) {
    for (engine::Vector2 p : {engine::Vector2{270, 480}, {0, 0}, {kW, kH}, {kW, 0}, {10, kH - 1}, {kW - 5, 3}})
        EXPECT_FALSE(EdgeArrow(p, kW, kH, kMargin).has_value()) << p.x << "," << p.y;
    EXPECT_FALSE(EdgeArrow({-50, 100}, 0, 0, kMargin).has_value()) << "a view of no size";
}

TEST(EdgeArrow, StandsOnTheInsetEdgeOnTheLineFromTheCentre) {
    const float s = std::sqrt(0.5f);
    struct Case {
        engine::Vector2 point, tip, direction;
    } cases[] = {
        {{270, -400}, {270, kMargin}, {0, -1}},            // straight up
        {{270, 3000}, {270, kH - kMargin}, {0, 1}},        // straight down
        {{-10, 480}, {kMargin, 480}, {-1, 0}},             // just past the left edge
        {{900, 480}, {kW - kMargin, 480}, {1, 0}},         // right
        // Up and to the right at 45 degrees: the side edge comes first in a tall view.
        {{270 + 600, 480 - 600}, {kW - kMargin, 480 - 240}, {s, -s}},
        // Steeply down and to the left: the bottom edge first.
        {{270 - 200, 480 + 1000}, {270 - 90, kH - kMargin}, {-0.196116f, 0.980581f}},
        // Down and to the left, less steeply than the view's inset diagonal: the side first.
        {{270 - 810, 480 + 1440}, {kMargin, 480 + 1440 * (240.f / 810.f)}, {-0.490261f, 0.871576f}},
        // Below the view but to the side of it: the bottom edge, off centre.
        {{400, 1200}, {270 + 130 * (450.f / 720.f), kH - kMargin}, {0.177683f, 0.984088f}},
    };
    for (const Case& c : cases) {
        auto place = EdgeArrow(c.point, kW, kH, kMargin);
        ASSERT_TRUE(place.has_value()) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(place->tip.x, c.tip.x, 0.01f) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(place->tip.y, c.tip.y, 0.01f) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(place->direction.x, c.direction.x, 1e-4f) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(place->direction.y, c.direction.y, 1e-4f) << c.point.x << "," << c.point.y;
    }
}

TEST(EdgeArrow, AMarginWiderThanTheViewKeepsTheArrowAtTheCentreLine) {
    auto place = EdgeArrow({-100, 480}, 40, 960, 30);
    ASSERT_TRUE(place.has_value());
    EXPECT_FLOAT_EQ(place->tip.x, 20.f);
    EXPECT_FLOAT_EQ(place->tip.y, 480.f);
}

bool Overlaps(const render::Rect& a, const render::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(EdgeArrow, StepsAsideFromTheHudsButtonsAndStillPointsAtTheTarget) {
    // The right column of corner buttons at the top, and the money bar at the top left.
    const std::vector<render::Rect> hud = {{465, 20, 60, 260}, {15, 20, 150, 55}};
    struct Case {
        const char* what;
        engine::Vector2 target;
    } cases[] = {
        {"up and to the right, onto the buttons", {700, -300}},
        {"right and a little up, beside the lowest button", {1200, -300}},
        {"up and to the left, onto the money bar", {-100, -200}},
    };
    for (const Case& c : cases) {
        auto place = EdgeArrow(c.target, kW, kH, kMargin);
        ASSERT_TRUE(place.has_value()) << c.what;
        ASSERT_TRUE(Overlaps(EdgeArrowBounds(*place, 1.f), hud[0]) || Overlaps(EdgeArrowBounds(*place, 1.f), hud[1]))
            << c.what << ": the case should start on the HUD";
        auto moved = EdgeArrowClearOf(*place, c.target, hud, kW, kH, kMargin, 1.f);
        ASSERT_TRUE(moved.has_value()) << c.what;
        for (const render::Rect& r : hud) EXPECT_FALSE(Overlaps(EdgeArrowBounds(*moved, 1.f), r)) << c.what;
        // Still on the edge, near where it was, and pointing at the target.
        const bool onEdge = std::abs(moved->tip.x - kMargin) < 0.5f || std::abs(moved->tip.x - (kW - kMargin)) < 0.5f ||
                            std::abs(moved->tip.y - kMargin) < 0.5f || std::abs(moved->tip.y - (kH - kMargin)) < 0.5f;
        EXPECT_TRUE(onEdge) << c.what;
        EXPECT_LT(glm::length(moved->tip - place->tip), 400.f) << c.what;
        const engine::Vector2 to = glm::normalize(c.target - moved->tip);
        EXPECT_NEAR(glm::dot(to, moved->direction), 1.f, 1e-4f) << c.what;
    }
}

TEST(EdgeArrow, ClearPlacesStayAndAFullEdgeGivesNone) {
    auto place = EdgeArrow({270, 3000}, kW, kH, kMargin);
    ASSERT_TRUE(place.has_value());
    auto same = EdgeArrowClearOf(*place, {270, 3000}, {{465, 20, 60, 260}}, kW, kH, kMargin, 1.f);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(same->tip, place->tip);
    EXPECT_FALSE(EdgeArrowClearOf(*place, {270, 3000}, {{-10, -10, kW + 20, kH + 20}}, kW, kH, kMargin, 1.f));
}

TEST(EdgeArrow, BouncesUnlessMotionIsReduced) {
    const EdgeArrowPlace place = *EdgeArrow({270, -400}, kW, kH, kMargin);
    auto drawn = [&](float seconds) {
        render::Canvas c;
        c.Begin(kW, kH);
        DrawEdgeArrow(c, place, 1.f, seconds);
        std::vector<float> ys;
        for (const auto& v : c.vertices()) ys.push_back(v.y);
        return ys;
    };
    EXPECT_NE(drawn(0.f), drawn(0.3f));
    engine::UiOptions::reducedMotion = true;
    EXPECT_EQ(drawn(0.f), drawn(0.3f));
    engine::UiOptions::Reset();
}

TEST(ClipToScreen, InFrontProjectsAndBehindLiesFarOutOnItsSide) {
    // In front: perspective divide, y flipped to grow downwards.
    engine::Vector2 p = ClipToScreen({0.5f, 0.5f, 0.f, 1.f}, kW, kH);
    EXPECT_FLOAT_EQ(p.x, 405.f);
    EXPECT_FLOAT_EQ(p.y, 240.f);
    p = ClipToScreen({-2.f, -2.f, 0.f, 2.f}, kW, kH);
    EXPECT_FLOAT_EQ(p.x, 0.f);
    EXPECT_FLOAT_EQ(p.y, kH);
    // Behind: dividing by a negative w would put it on the wrong side; it goes off the
    // view on the side of its x and y instead, and the arrow points that way.
    p = ClipToScreen({3.f, 0.f, 0.f, -1.f}, kW, kH);
    auto place = EdgeArrow(p, kW, kH, kMargin);
    ASSERT_TRUE(place.has_value());
    EXPECT_NEAR(place->direction.x, 1.f, 1e-5f);
    EXPECT_NEAR(place->direction.y, 0.f, 1e-5f);
    p = ClipToScreen({0.f, 2.f, 0.f, 0.f}, kW, kH);
    place = EdgeArrow(p, kW, kH, kMargin);
    ASSERT_TRUE(place.has_value());
    EXPECT_NEAR(place->direction.y, -1.f, 1e-5f) << "up on the view";
    EXPECT_TRUE(EdgeArrow(ClipToScreen({0.f, 0.f, 0.f, -1.f}, kW, kH), kW, kH, kMargin).has_value())
        << "straight behind: still off the view";
}

}  // namespace
}  // namespace desktop
