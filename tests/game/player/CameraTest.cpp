/*
 * These tests step a small world and compare what the follow camera and the carry panel do to
 * their transforms with values worked out by hand. The camera tests drive a moving target and
 * repeat the smoothing next to the component, so position and velocity can be compared frame by
 * frame. The panel tests place a tagged camera and a tagged player, switch the push on before the
 * first step, and then read where the panel ended up.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/player/CameraFollow.h"
#include "game/player/CarryItemPanel.h"

namespace game {
namespace {

// Moves its object by a fixed step in every frame update.
struct Walker : engine::Component {
    // Added once per frame whatever the time step, so after n frames an object that started at the
    // origin is at x = n.
    engine::Vector3 step{1.f, 0.f, 0.f};
    void Update() override { transform()->SetLocalPosition(transform()->localPosition() + step); }
};

TEST(CameraFollow, SmoothsTowardGoalOfThisFramesTargetKeepingVelocity) {
    engine::World world;
    auto* player = world.CreateGameObject("Player");
    player->AddComponent<Walker>();
    auto* camGo = world.CreateGameObject("Camera");
    auto* cam = camGo->AddComponent<CameraFollow>();
    cam->camTarget.Reset(player->transform());
    cam->distance = 10.f;
    cam->height = 8.f;
    cam->offset = {1.f, 0.5f, -2.f};
    cam->smoothness = 0.3f;
    camGo->transform()->SetRotation(engine::QuatEuler(45.f, 0.f, 0.f));

    // The same smoothing done by hand: the goal uses the target after its frame update,
    // and the velocity carries from frame to frame.
    engine::Vector3 expect = camGo->transform()->position();
    // Lives outside the loop because SmoothDamp updates it and needs the last value back.
    // Resetting it each frame would make the expected path drift from the camera's.
    engine::Vector3 v{0.f};
    const float dt = 1.f / 60.f;
    for (int frame = 1; frame <= 30; ++frame) {
        world.Step(dt);
        // Counting starts at 1: when the first Step returns, the walker has already moved once.
        engine::Vector3 target{static_cast<float>(frame), 0.f, 0.f};
        // Height goes up and distance goes back along -z. In frame 1 the goal is (1, 0, 0) + (0,
        // 8, -10) + (1, 0.5, -2) = (2, 8.5, -12).
        engine::Vector3 goal = target + engine::Vector3{0.f, 8.f, -10.f} + cam->offset;
        expect = engine::SmoothDamp(expect, goal, v, 0.3f, dt);
        ASSERT_NEAR(glm::length(camGo->transform()->position() - expect), 0.f, 1e-4f) << frame;
    }
    EXPECT_GT(glm::length(cam->velocity), 0.f);
    EXPECT_NEAR(glm::length(cam->velocity - v), 0.f, 1e-4f);
    // The rotation is the scene's.
    EXPECT_NEAR(glm::dot(camGo->transform()->rotation(), engine::QuatEuler(45.f, 0.f, 0.f)), 1.f, 1e-6f);
}

TEST(CameraFollow, NoTargetStaysPut) {
    engine::World world;
    auto* camGo = world.CreateGameObject("Camera");
    camGo->transform()->SetPosition({3.f, 4.f, 5.f});
    camGo->AddComponent<CameraFollow>();
    world.Run(0.5f);
    EXPECT_EQ(camGo->transform()->position(), (engine::Vector3{3.f, 4.f, 5.f}));
}

TEST(CarryItemPanel, PushedTowardCameraOnceAndFacesIt) {
    engine::World world;
    auto* cam = world.CreateGameObject("Cam");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0.f, 4.f, -3.f});  // 5 units from the player
    cam->transform()->SetRotation(engine::QuatEuler(30.f, 10.f, 0.f));
    auto* player = world.CreateGameObject("P");
    player->tag = "Player";
    auto* panelGo = world.CreateGameObject("Panel");
    panelGo->transform()->SetPosition({2.f, 1.f, 0.f});
    auto* panel = panelGo->AddComponent<CarryItemPanel>();
    panel->isNeedToMove = true;
    panel->panelTransform = {0.f, 1.f, 0.f};

    world.Step(1.f / 60.f);
    // startPos keeps the place from before the push, so it must not contain the offset or the 3
    // units.
    EXPECT_EQ(panel->startPos, (engine::Vector3{2.f, 1.f, 0.f}));
    // start + offset + 3 x unit(player -> camera) = (2,1,0) + (0,1,0) + 3 x (0, 0.8, -0.6)
    engine::Vector3 p = panelGo->transform()->position();
    EXPECT_NEAR(p.x, 2.f, 1e-5f);
    EXPECT_NEAR(p.y, 4.4f, 1e-5f);
    EXPECT_NEAR(p.z, -1.8f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; the
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(panelGo->transform()->rotation(), cam->transform()->rotation())), 1.f, 1e-5f);

    world.Run(0.2f);
    EXPECT_NEAR(panelGo->transform()->position().y, 4.4f, 1e-5f);  // pushed only once
}

// Camera and player both stay at the origin, so the direction between them has no length and
// cannot be normalised. The panel must still get its offset, here (0, 2, 0), and no push or NaN.
TEST(CarryItemPanel, CameraOnPlayerGivesNoPush) {
    engine::World world;
    auto* cam = world.CreateGameObject("Cam");
    cam->tag = "MainCamera";
    auto* player = world.CreateGameObject("P");
    player->tag = "Player";
    auto* panelGo = world.CreateGameObject("Panel");
    auto* panel = panelGo->AddComponent<CarryItemPanel>();
    panel->isNeedToMove = true;
    panel->panelTransform = {0.f, 2.f, 0.f};
    world.Step(1.f / 60.f);
    EXPECT_EQ(panelGo->transform()->position(), (engine::Vector3{0.f, 2.f, 0.f}));
}

}  // namespace
}  // namespace game
