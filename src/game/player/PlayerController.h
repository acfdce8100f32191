#pragma once
// The player: follows the on-screen joystick across the floor. The camera looks at the
// restaurant diagonally, so the stick's "up" walks along the floor's diagonal (the stick
// direction is turned by -45 degrees about the vertical). It applies the speed upgrade
// and the speed boost, faces where it walks and drives the "Run" animation.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/CharacterController.h"
#include "game/state/StateLinks.h"
#include "game/ui/UiLinks.h"

namespace game {

class CarryItemCtrl;

class PlayerController : public engine::Component, public IPlayerLevelHook, public IPlayerHold {
public:
    inline static engine::Ref<PlayerController> instance;

    engine::Ref<engine::CharacterController> controller;  // on the player's object if not set
    engine::Ref<engine::Animator> anim;                    // bool "Run"
    engine::Ref<CarryItemCtrl> carryItemCtrl;              // on the player's object if not set
    float speed = 0.f;          // base walking speed, units per second
    float playerSpeed = 0.f;    // with the upgrade
    float gravity = 0.f;        // vertical part of each step (negative pulls down)
    engine::Vector3 moveDirection{0.f};
    bool isMove = true;             // other screens switch the stick off
    bool isRewardMoveSpeed = false;  // the speed boost: every step 1.8 times longer

    static constexpr float kBoost = 1.8f;

    // `point` turned about the vertical axis by `angle` degrees; the result is level (y 0).
    static engine::Vector3 Rotate(engine::Vector3 point, double angle);

    // Speed and capacity from the upgrade levels (restaurant start).
    void UpdatePlayerLevel() override;
    void UpdatePlayerSpeed() override;
    void UpdatePlayerCapacity() override;
    // A panel or camera routine holds the player still (isMove false) and lets it go.
    void SetCanMove(bool canMove) override { isMove = canMove; }
    // One step of 2.5 units along the world's x axis, through the mover.
    void SidePos();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    CarryItemCtrl* Carry();
    engine::CharacterController* Mover();
};

}  // namespace game
