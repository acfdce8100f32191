/*
 * Moves the player by the joystick and recomputes the walking speed from the upgrade level. Each
 * frame Update turns the stick into floor space, moves the character controller, then sets facing
 * and animation; while isMove is false it only stops the animation. Other code finds the player
 * through the static instance and two Presence entries, taken in Awake and given up in OnDestroy.
 */
#include "game/player/PlayerController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Joystick.h"
#include "game/player/CarryItemCtrl.h"
#include "game/state/GameManager.h"

namespace game {

namespace {
bool IsZero(const engine::Vector3& v) { return glm::dot(v, v) < 1e-10f; }
}  // namespace

// For example, stick up is (0, 0, 1); at -45 degrees c is about 0.707 and s about -0.707, which
// gives (0.707, 0, 0.707).
engine::Vector3 PlayerController::Rotate(engine::Vector3 point, double angle) {
    double theta = angle * 3.14159265358979323846 / 180.0;
    double c = std::cos(theta), s = std::sin(theta);
    double x = point.x, z = point.z;
    return {static_cast<float>(x * c - z * s), 0.f, static_cast<float>(x * s + z * c)};
}

void PlayerController::Awake() {
    instance = this;
    Presence<IPlayerLevelHook>::Set(this);
    Presence<IPlayerHold>::Set(this);
}

void PlayerController::OnDestroy() {
    // The instance is reset only while it still points here, so a newer player that has replaced
    // it stays registered.
    if (instance.get() == this) instance.Reset();
    Presence<IPlayerLevelHook>::Clear(this);
    Presence<IPlayerHold>::Clear(this);
}

void PlayerController::Update() {
    if (!isMove) {
        if (anim) anim->SetBool("Run", false);
        return;
    }
    engine::Vector2 j = engine::Joystick::Direction();
    engine::Vector3 stick{j.x, 0.f, j.y};
    float dt = engine::Time::deltaTime();
    engine::CharacterController* mover = Mover();
    if (mover && mover->isGrounded()) moveDirection = stick;
    moveDirection = Rotate(moveDirection, -45.0);
    moveDirection.y = gravity * dt;
    if (mover) {
        engine::Vector3 step = moveDirection * playerSpeed * dt;
        mover->Move(isRewardMoveSpeed ? step * kBoost : step);
    }
    engine::Vector3 facing = Rotate(stick, -45.0);
    // A centred stick gives no direction to look along, so the last facing is kept.
    if (!IsZero(facing)) transform()->SetRotation(engine::LookRotation(facing, engine::Vec3::up));
    if (anim) anim->SetBool("Run", !IsZero(stick));
}

void PlayerController::UpdatePlayerLevel() {
    UpdatePlayerSpeed();
    if (CarryItemCtrl* c = Carry()) c->UpdateMax();
}

// Starts from the base speed, so repeated calls do not add up: speed 5 at level 3 gives 5 * 1.3 =
// 6.5. Without a GameManager the level counts as 0.
void PlayerController::UpdatePlayerSpeed() {
    GameManager* gm = GameManager::instance.get();
    int level = gm ? gm->playerMoveSpeedLevel : 0;
    playerSpeed = speed * (static_cast<float>(level) * 0.1f + 1.f);
}

void PlayerController::UpdatePlayerCapacity() {
    if (CarryItemCtrl* c = Carry()) c->UpdateMax();
}

void PlayerController::SidePos() {
    if (engine::CharacterController* mover = Mover()) mover->Move({2.5f, 0.f, 0.f});
}

// Found on first use and kept; if there is none, the next call searches again.
CarryItemCtrl* PlayerController::Carry() {
    if (!carryItemCtrl) carryItemCtrl.Reset(GetComponent<CarryItemCtrl>());
    return carryItemCtrl.get();
}

engine::CharacterController* PlayerController::Mover() {
    if (!controller) controller.Reset(GetComponent<engine::CharacterController>());
    return controller.get();
}

void PlayerController::Describe(engine::Describer& d) {
    d("controller", controller)("anim", anim)("carryItemCtrl", carryItemCtrl)("speed", speed)("gravity", gravity)
        .State("isMove", isMove);
    d.State("playerSpeed", playerSpeed).State("isRewardMoveSpeed", isRewardMoveSpeed);  // running state
}

}  // namespace game
