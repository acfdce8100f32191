#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/visual/Camera.h"
#include "engine/visual/FaceCamera.h"

using namespace engine;

namespace {

// One view to test; the name also becomes part of the test's name, so it must be unique and use
// only letters, digits and underscores.
struct CameraCase {
    const char* name;
    bool ortho;
    Vector3 position;
    Vector3 euler;
};

class CameraMath : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraMath, ScreenRayAndProjectionAgree) {
    const CameraCase& c = GetParam();
    World w;
    auto* go = w.CreateGameObject("Cam");
    go->transform()->SetLocalPosition(c.position);
    go->transform()->SetLocalRotation(QuatEuler(c.euler));
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = c.ortho;
    cam->orthographicSize = 8.f;
    const float W = 540, H = 960;

    // Points on a ray through a pixel come back to that pixel, at their distance.
    for (Vector2 px : {Vector2(270, 480), Vector2(10, 950), Vector2(530, 20), Vector2(100, 300)}) {
        Ray r = cam->ScreenPointToRay(px.x, px.y, W, H);
        // GetPoint multiplies the direction by the distance, so a direction that is not of unit
        // length would make d something other than a distance.
        EXPECT_NEAR(glm::length(r.direction), 1.f, 1e-5f);
        // Zero is included, so the ray's own starting point must already project onto the pixel.
        for (float d : {0.f, 5.f, 40.f}) {
            Vector3 s = cam->WorldToScreenPoint(r.GetPoint(d), W, H);
            EXPECT_NEAR(s.x, px.x, 0.05f) << c.name;
            EXPECT_NEAR(s.y, px.y, 0.05f) << c.name;
            // The z of a screen point carries its depth, which is what lets the same pixel lead
            // back to different points along the ray.
            Vector3 back = cam->ScreenToWorldPoint(s, W, H);
            EXPECT_NEAR(glm::length(back - r.GetPoint(d)), 0.f, 1e-3f) << c.name;
        }
    }
    // The camera's right is the screen's right, its up is the screen's top (origin bottom-left).
    Quaternion q = QuatEuler(c.euler);
    Vector3 ahead = c.position + q * Vec3::forward * 20.f;
    Vector3 centre = cam->WorldToScreenPoint(ahead, W, H);
    EXPECT_NEAR(centre.x, W / 2, 0.05f);
    EXPECT_NEAR(centre.y, H / 2, 0.05f);
    // Depth is measured in world units along the view direction, not as a value scaled to 0 to 1.
    EXPECT_NEAR(centre.z, 20.f, 1e-3f);
    // In the orthographic cases 16 units fill 960 pixels, so one unit is 60 pixels, well beyond
    // the margin of one.
    EXPECT_GT(cam->WorldToScreenPoint(ahead + q * Vec3::right, W, H).x, W / 2 + 1);
    EXPECT_GT(cam->WorldToScreenPoint(ahead + q * Vec3::up, W, H).y, H / 2 + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Views, CameraMath,
    ::testing::Values(CameraCase{"ortho_level", true, {0, 0, 0}, {0, 0, 0}},
                      CameraCase{"ortho_diagonal", true, {-29.4f, 29.5f, -60.f}, {26.5f, 26.f, 1.7f}},
                      CameraCase{"perspective_down", false, {3, 12, -7}, {50, -30, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameterized tests are registered under the prefix Views/, so this plain test can use the
// same suite name without a clash of fixtures.
TEST(CameraMath, OrthographicSizeIsHalfTheViewHeight) {
    World w;
    auto* cam = w.CreateGameObject("Cam")->AddComponent<Camera>();
    cam->orthographicSize = 5.f;
    // Looking along +Z from the origin: y = 5 is the top edge, x = 5 * aspect the right edge.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 10}, 540, 960).y, 960.f, 1e-3f);
    EXPECT_NEAR(cam->WorldToScreenPoint({5 * 540.f / 960.f, 0, 10}, 540, 960).x, 540.f, 1e-3f);
    // Pixel (0, 0) is the bottom left corner, and the ray starts on the near plane instead of at
    // the camera's position.
    Ray r = cam->ScreenPointToRay(0, 0, 540, 960);
    EXPECT_NEAR(r.origin.y, -5.f, 1e-4f);
    EXPECT_NEAR(r.origin.z, cam->nearClip, 1e-5f);
}

// A banner's strip at the bottom: the view is the one of a screen that ends above the strip,
// the same scale both ways, and a tap still finds what it touches.
TEST(CameraMath, ABottomInsetFramesTheViewAboveTheStrip) {
    World w;
    auto* go = w.CreateGameObject("Cam");
    go->transform()->SetLocalPosition({-29.4f, 29.5f, -60.f});
    go->transform()->SetLocalRotation(QuatEuler({26.5f, 26.f, 1.7f}));
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = 8.f;
    const float W = 540, H = 960, strip = 96;  // a tenth of the height
    const Vector3 ahead = go->transform()->position() + go->transform()->rotation() * Vec3::forward * 20.f;
    const Vector3 right = go->transform()->rotation() * Vec3::right, up = go->transform()->rotation() * Vec3::up;
    const float fullPerUnit = cam->WorldToScreenPoint(ahead + up, W, H).y - cam->WorldToScreenPoint(ahead, W, H).y;
    cam->bottomInset = strip / H;
    const Vector3 centre = cam->WorldToScreenPoint(ahead, W, H);
    EXPECT_NEAR(centre.x, W / 2, 0.05f);
    EXPECT_NEAR(centre.y, strip + (H - strip) / 2, 0.05f) << "the middle of what is left above the strip";
    // The view's top edge stays the screen's; its bottom edge is the strip's top.
    EXPECT_NEAR(cam->WorldToScreenPoint(ahead + up * 8.f, W, H).y, H, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint(ahead - up * 8.f, W, H).y, strip, 0.05f);
    // Not squashed: as many pixels to a unit across as up, a little fewer than without the strip.
    const float perUnitUp = cam->WorldToScreenPoint(ahead + up, W, H).y - centre.y;
    EXPECT_NEAR(cam->WorldToScreenPoint(ahead + right, W, H).x - centre.x, perUnitUp, 0.01f);
    EXPECT_NEAR(perUnitUp, fullPerUnit * (H - strip) / H, 0.01f);
    for (Vector2 px : {Vector2(270, 480), Vector2(10, 950), Vector2(530, 120), Vector2(100, 40)}) {
        const Vector3 s = cam->WorldToScreenPoint(cam->ScreenPointToRay(px.x, px.y, W, H).GetPoint(12.f), W, H);
        EXPECT_NEAR(s.x, px.x, 0.05f);
        EXPECT_NEAR(s.y, px.y, 0.05f);
    }
    cam->bottomInset = 5.f;  // nonsense from a file: the view keeps a tenth of itself
    EXPECT_NEAR(cam->BottomInset(), 0.9f, 1e-6f);
}

// A board that faces the camera whichever way its holder turns; its parts stay on its face.
TEST(FaceCamera, TurnsItsObjectToTheCameraAfterItsHolderTurns) {
    World w;
    auto* camGo = w.CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetLocalRotation(QuatEuler({26.5f, 26.f, 1.7f}));
    camGo->AddComponent<Camera>();
    auto* holder = w.CreateGameObject("Customer");
    auto* board = w.CreateGameObject("Board", holder->transform());
    board->transform()->SetLocalPosition({-1.5f, 2.6f, 0.f});
    board->AddComponent<FaceCamera>();
    auto* text = w.CreateGameObject("Count", board->transform());
    text->transform()->SetLocalPosition({0.f, -0.17f, 0.f});
    const Vector3 toward = camGo->transform()->rotation() * Vec3::forward;
    for (float yaw : {0.f, 180.f, 75.f}) {
        holder->transform()->SetLocalRotation(QuatEuler({0.f, yaw, 0.f}));
        w.Step(1.f / 60.f);
        const Vector3 face = board->transform()->rotation() * Vec3::forward;
        EXPECT_NEAR(glm::dot(face, toward), 1.f, 1e-4f) << yaw;
        // The text below the board's middle, in the camera's own up and down.
        const Vector3 down = text->transform()->position() - board->transform()->position();
        EXPECT_NEAR(glm::dot(down, camGo->transform()->rotation() * Vec3::up), -0.17f, 1e-4f) << yaw;
    }
}

TEST(CameraMain, TakesTheEnabledCameraOfAnActiveMainCameraObject) {
    World w;
    EXPECT_EQ(Camera::main(), nullptr);
    auto* plain = w.CreateGameObject("Plain")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);  // not tagged
    (void)plain;

    auto* hidden = w.CreateGameObject("Hidden");
    hidden->tag = "MainCamera";
    hidden->AddComponent<Camera>();
    hidden->SetActive(false);
    auto* off = w.CreateGameObject("Off");
    off->tag = "MainCamera";
    off->AddComponent<Camera>()->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);

    auto* main = w.CreateGameObject("Main");
    main->tag = "MainCamera";
    auto* cam = main->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    w.DestroyImmediate(main);
    EXPECT_EQ(Camera::main(), nullptr);

    // Two main cameras: the earlier object's wins, though its camera came later; a tag
    // given after the camera was made counts at once.
    auto* first = w.CreateGameObject("First");
    auto* second = w.CreateGameObject("Second");
    second->tag = "MainCamera";
    auto* secondCam = second->AddComponent<Camera>();
    auto* firstCam = first->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), secondCam);
    first->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), firstCam);
    firstCam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), secondCam);
}

}  // namespace
