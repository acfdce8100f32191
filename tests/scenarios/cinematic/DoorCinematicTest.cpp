// Restaurants 2 and 3 have no guided start: buying their door plays the door cinematic of
// the scene's CameraMove. The camera zooms in on the door and back out, and the player
// stands still for the dance and walks again after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiOptions.h"
#include "engine/visual/Camera.h"
#include "game/guide/CameraMove.h"
#include "game/player/PlayerController.h"
#include "game/state/GameManager.h"
#include "game/ui/ScreenFade.h"
#include "game/ui/UIManager.h"
#include "scenarios/runner/RunnerKit.h"

namespace {

engine::GameObject* Root(engine::World& world, const char* name) { return world.FindRoot(name); }

TEST(DoorCinematic, BuyingTheDoorOfRestaurantsTwoAndThreeSwingsTheCameraToIt) {
    for (const char* scene : {"Game_2", "Game_3"}) {
        auto run = runnertest::Open(runnertest::Settings(runnertest::ScratchDir(scene), scene, false));
        engine::World& world = run->world();
        run->Advance(8);  // past the launch's app-open advertisement

        engine::GameObject* cinematic = Root(world, "CameraMove");
        ASSERT_NE(cinematic, nullptr) << scene;
        auto* move = cinematic->GetComponent<game::CameraMove>();
        ASSERT_NE(move, nullptr) << scene;
        ASSERT_TRUE(move->cam && move->cameraFollow && move->player && move->ribbon) << scene;
        auto* camera = move->cam.get();
        auto* player = move->player->GetComponent<game::PlayerController>();
        ASSERT_NE(player, nullptr) << scene;
        const float startSize = camera->orthographicSize;
        EXPECT_FALSE(move->ribbon->activeSelf()) << scene;

        // The player, with coins enough, steps on the door's pad and stands there.
        game::GameManager::instance->playerMoney = 1000;
        engine::Transform* pad = world.FindRoot("Stations")->transform()->Find("CustomerDoor/Pad");
        ASSERT_NE(pad, nullptr) << scene;
        move->player->transform()->SetPosition(pad->position());
        game::UIManager* hud = game::UIManager::instance.get();
        ASSERT_NE(hud, nullptr) << scene;
        for (int i = 0; i < 60 * 10 && hud->lockNumber < 1; ++i) run->StepFrame();
        ASSERT_EQ(hud->lockNumber, 1) << scene << ": the door was not bought";

        // The cinematic: the player is held, the ribbon shows, the camera zooms to 5.
        float smallest = camera->orthographicSize;
        bool heldSeen = false, ribbonSeen = false;
        engine::Vector3 nearest = camera->transform()->position();
        for (int i = 0; i < 60 * 3; ++i) {
            run->StepFrame();
            smallest = std::min(smallest, camera->orthographicSize);
            heldSeen = heldSeen || !player->isMove;
            ribbonSeen = ribbonSeen || move->ribbon->activeSelf();
            if (camera->orthographicSize <= smallest) nearest = camera->transform()->position();
        }
        EXPECT_TRUE(heldSeen) << scene;
        EXPECT_TRUE(ribbonSeen) << scene;
        EXPECT_NEAR(smallest, 5.f, 1e-3f) << scene;
        EXPECT_NEAR(glm::distance(nearest, move->camEndPos), 0.f, 0.05f) << scene;
        EXPECT_FALSE(player->isMove) << scene << ": still dancing";

        // Back again: the old zoom, the ribbon gone, the player free and followed.
        for (int i = 0; i < 60 * 8 && !player->isMove; ++i) run->StepFrame();
        EXPECT_TRUE(player->isMove) << scene;
        EXPECT_NEAR(camera->orthographicSize, startSize, 1e-3f) << scene;
        EXPECT_FALSE(move->ribbon->activeSelf()) << scene;
        EXPECT_EQ(move->cameraFollow->camTarget.get(), move->player->transform()) << scene;
        EXPECT_TRUE(move->doorLock) << scene << ": it plays once";
    }
}

TEST(DoorCinematic, WithReducedMotionTheCameraCutsToTheDoorAndBack) {
    auto run = runnertest::Open(runnertest::Settings(runnertest::ScratchDir("Game_2"), "Game_2", false));
    engine::World& world = run->world();
    run->Advance(8);
    auto* move = Root(world, "CameraMove")->GetComponent<game::CameraMove>();
    ASSERT_TRUE(move && move->cam && move->player);
    auto* camera = move->cam.get();
    auto* player = move->player->GetComponent<game::PlayerController>();
    const float startSize = camera->orthographicSize;
    engine::UiOptions::reducedMotion = true;

    game::GameManager::instance->playerMoney = 1000;
    move->player->transform()->SetPosition(world.FindRoot("Stations")->transform()->Find("CustomerDoor/Pad")->position());
    game::UIManager* hud = game::UIManager::instance.get();
    for (int i = 0; i < 60 * 10 && hud->lockNumber < 1; ++i) run->StepFrame();
    ASSERT_EQ(hud->lockNumber, 1);

    // Every frame shows the camera where it stood or at the door, never on the way; each of
    // the two cuts comes out of black in a moment.
    game::ScreenFade* fade = game::ScreenFade::instance.get();
    ASSERT_NE(fade, nullptr);
    int between = 0, atDoor = 0, fades = 0, dark = 0;
    bool wasDark = false;
    for (int i = 0; i < 60 * 10 && !(atDoor && player->isMove); ++i) {
        run->StepFrame();
        const float size = camera->orthographicSize;
        if (std::abs(size - 5.f) < 1e-3f) ++atDoor;
        else if (std::abs(size - startSize) > 1e-3f) ++between;
        const bool isDark = fade->Darkness() > 0.f;
        fades += isDark && !wasDark;
        dark += isDark;
        wasDark = isDark;
    }
    EXPECT_EQ(fades, 2);
    EXPECT_LE(dark, 2 * 20) << "a short fade each time";
    engine::UiOptions::Reset();
    EXPECT_GT(atDoor, 60 * 3) << "the dance is watched at the door as long as before";
    EXPECT_EQ(between, 0);
    EXPECT_TRUE(player->isMove);
    EXPECT_NEAR(camera->orthographicSize, startSize, 1e-3f);
}

}  // namespace
