/*
 * These tests drive the player with a simulated stick and check where it goes, which way it faces
 * and whether its run animation is on. The scene puts a carrier with a character controller on a
 * flat floor and lets it settle, because movement on the ground and in the air follows different
 * rules. Upgrade levels are written to the game state first and take effect through
 * UpdatePlayerLevel. The stick is shared by all scenes, so each one releases it at both ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/input/Joystick.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/player/CarryTestKit.h"
#include "game/player/PlayerController.h"

namespace game {
namespace {

using testkit::Scene;

TEST(PlayerRotate, TurnsAboutVerticalAndDropsHeight) {
    // Sine and cosine of 45 degrees, the length of each part of a unit diagonal.
    const float h = std::sqrt(0.5f);
    struct Case {
        engine::Vector3 in;
        double angle;
        engine::Vector3 out;
    };
    // A positive angle turns +x toward +z, and a negative one turns +z toward +x. With -45, (0, 0,
    // 1) becomes (h, 0, h).
    const Case cases[] = {
        {{0.f, 0.f, 1.f}, -45.0, {h, 0.f, h}},    // stick up: along the floor's diagonal
        {{1.f, 0.f, 0.f}, -45.0, {h, 0.f, -h}},   // stick right
        {{1.f, 7.f, 0.f}, 90.0, {0.f, 0.f, 1.f}}, // height is dropped
        {{0.f, 0.f, 0.f}, -45.0, {0.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        engine::Vector3 r = PlayerController::Rotate(c.in, c.angle);
        EXPECT_NEAR(r.x, c.out.x, 1e-6f);
        EXPECT_EQ(r.y, 0.f);
        EXPECT_NEAR(r.z, c.out.z, 1e-6f);
    }
}

struct PlayerScene : Scene {
    engine::GameObject* floor;
    Carrier c;
    PlayerController* player;
    engine::CharacterController* mover;

    PlayerScene() : c(MakeCarrier(true)) {
        floor = world.CreateGameObject("Floor");
        // The box is 1 thick, so with its centre at -0.5 its top lies at height 0, where the
        // player starts.
        floor->transform()->SetPosition({0.f, -0.5f, 0.f});
        floor->AddComponent<engine::BoxCollider>()->size = {200.f, 1.f, 200.f};
        mover = c.go->AddComponent<engine::CharacterController>();
        mover->center = {0.f, 1.f, 0.f};
        player = c.go->AddComponent<PlayerController>();
        player->anim.Reset(c.anim);
        player->speed = 4.f;
        player->gravity = -10.f;
        // A stick still held from an earlier scene would move the player while it settles.
        engine::Joystick::Release();
        world.Run(0.2f);  // settle on the floor
    }
    ~PlayerScene() { engine::Joystick::Release(); }
    engine::Vector3 Pos() const { return c.go->transform()->position(); }
};

TEST(PlayerMove, SpeedFromLevelAndBoost) {
    struct Case {
        int level;
        bool boost;
        float perSecond;
    };
    // Level 5 raises the base speed from 4 to 6, and the boost multiplies that by 1.8 to 10.8.
    const Case cases[] = {{0, false, 4.f}, {5, false, 6.f}, {5, true, 10.8f}};
    for (const Case& k : cases) {
        PlayerScene s;
        s.gm->playerMoveSpeedLevel = k.level;
        s.player->UpdatePlayerLevel();
        // playerSpeed holds the level's speed without the boost: in the third case it stays 6
        // while the player covers ground at 10.8.
        EXPECT_FLOAT_EQ(s.player->playerSpeed, k.level == 0 ? 4.f : 6.f);
        s.player->isRewardMoveSpeed = k.boost;
        ASSERT_TRUE(s.mover->isGrounded());
        engine::Vector3 before = s.Pos();
        engine::Joystick::Set({0.f, 1.f});
        s.world.Run(0.5f);
        engine::Vector3 d = s.Pos() - before;
        // Height is left out so that gravity does not count. Half a second should cover 2, 3 and
        // 5.4 units.
        EXPECT_NEAR(glm::length(engine::Vector2(d.x, d.z)), k.perSecond * 0.5f, 0.02f) << k.level << k.boost;
        EXPECT_NEAR(d.x, d.z, 1e-3f);  // along the diagonal
        EXPECT_GT(d.x, 0.f);
    }
}

TEST(PlayerMove, ReleaseStopsAtOnceAndKeepsFacing) {
    PlayerScene s;
    s.player->UpdatePlayerLevel();
    engine::Joystick::Set({1.f, 0.f});
    s.world.Run(0.3f);
    EXPECT_TRUE(s.c.anim->GetBool("Run"));
    engine::Quaternion facing = s.c.go->transform()->rotation();
    engine::Vector3 fwd = s.c.go->transform()->forward();
    EXPECT_NEAR(fwd.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(fwd.z, -std::sqrt(0.5f), 1e-4f);

    engine::Joystick::Release();
    // One step lets the controller see the released stick; from the position after it, the player
    // must not slide further.
    s.world.Step(1.f / 60.f);
    engine::Vector3 stopped = s.Pos();
    s.world.Run(0.3f);
    EXPECT_NEAR(glm::length(s.Pos() - stopped), 0.f, 1e-4f);
    EXPECT_FALSE(s.c.anim->GetBool("Run"));
    EXPECT_NEAR(std::abs(glm::dot(s.c.go->transform()->rotation(), facing)), 1.f, 1e-6f);
}

TEST(PlayerMove, SwitchedOffKeepsRunOffWhileStickHeld) {
    PlayerScene s;
    s.player->UpdatePlayerLevel();
    // The stick is held for the whole run, so both the standstill and the missing run animation
    // come from this switch. Turning it back on takes effect in the next step, with no new stick
    // input.
    s.player->isMove = false;
    engine::Joystick::Set({0.f, 1.f});
    engine::Vector3 before = s.Pos();
    s.world.Run(0.3f);
    EXPECT_FALSE(s.c.anim->GetBool("Run"));
    EXPECT_NEAR(glm::length(s.Pos() - before), 0.f, 1e-5f);

    s.player->isMove = true;
    s.world.Step(1.f / 60.f);
    EXPECT_TRUE(s.c.anim->GetBool("Run"));
}

TEST(PlayerMove, AirborneDirectionTurnsFurtherEachFrame) {
    PlayerScene s;
    s.player->UpdatePlayerLevel();
    engine::Joystick::Set({0.f, 1.f});
    s.world.Step(1.f / 60.f);
    // The floor vanishes between steps, but the controller still counts as grounded from its last
    // move. The next step therefore takes its direction from the stick, and the one after is the
    // first in the air.
    s.floor->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    s.world.Step(1.f / 60.f);  // last step from the ground
    engine::Vector3 d1 = s.player->moveDirection;
    s.world.Step(1.f / 60.f);  // airborne: the stored direction turns again
    engine::Vector3 d2 = s.player->moveDirection;
    ASSERT_FALSE(s.mover->isGrounded());
    engine::Vector3 expect1 = PlayerController::Rotate({0.f, 0.f, 1.f}, -45.0);
    // In the air the stored direction is turned again instead of being read from the stick: the
    // diagonal (h, 0, h) turned by another -45 becomes (1, 0, 0).
    engine::Vector3 expect2 = PlayerController::Rotate(expect1, -45.0);
    EXPECT_NEAR(d1.x, expect1.x, 1e-5f);
    EXPECT_NEAR(d1.z, expect1.z, 1e-5f);
    EXPECT_NEAR(d2.x, expect2.x, 1e-5f);
    EXPECT_NEAR(d2.z, expect2.z, 1e-5f);
    // Rotate drops the height, so the fall speed does not build up from frame to frame: y is -10 /
    // 60, about -0.167.
    EXPECT_FLOAT_EQ(d2.y, -10.f / 60.f);  // this frame's gravity only
}

TEST(PlayerMove, LevelHookFindsCarryStackAndSidePosMoves) {
    PlayerScene s;
    s.gm->playerCapacityLevel = 2;
    // The link is cleared so that UpdatePlayerLevel has to find the carry stack itself. It must
    // then also refresh the stack's limit, which is 8 at level 2.
    s.player->carryItemCtrl.Reset();
    ASSERT_EQ(Presence<IPlayerLevelHook>::Get(), s.player);
    Presence<IPlayerLevelHook>::Get()->UpdatePlayerLevel();
    EXPECT_EQ(s.player->carryItemCtrl.get(), s.c.carry);
    EXPECT_EQ(s.c.carry->MaxCount, 8);

    engine::Vector3 before = s.Pos();
    // Shifts the player 2.5 units along world x and leaves z as it was, with no world step in
    // between.
    s.player->SidePos();
    EXPECT_NEAR(s.Pos().x - before.x, 2.5f, 1e-3f);
    EXPECT_NEAR(s.Pos().z - before.z, 0.f, 1e-4f);
}

}  // namespace
}  // namespace game
