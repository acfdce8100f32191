/*
 * Keeps two counters for overlapping camera routines and supplies the stateless steps a cinematic
 * is built from. Hold and Release count routines that also stop food and hide the full-stack sign,
 * and each passes through the player counter too. A cinematic may use the player counter alone, so
 * the player can stay stopped after the last Release. Every hold needs its own release on the same
 * rig.
 */
#include "game/guide/CameraRig.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiOptions.h"
#include "game/player/CarryMax.h"
#include "game/player/PlayerController.h"
#include "game/ui/ScreenFade.h"

namespace game {

float CameraRig::Swing(float seconds) { return engine::UiOptions::reducedMotion ? 0.f : seconds; }

void CameraRig::Cut() {
    if (!engine::UiOptions::reducedMotion) return;
    if (ScreenFade* fade = ScreenFade::instance.get()) fade->FromBlack();
}

engine::Vector3 CameraRig::Frame(const CameraFollow& follow, const engine::Vector3& point) {
    return {point.x + follow.offset.x, point.y + follow.height + follow.offset.y,
            point.z - follow.distance + follow.offset.z};
}

void CameraRig::SetPlayerMove(engine::GameObject* player, bool canMove) {
    PlayerController* walker = player ? player->GetComponent<PlayerController>() : nullptr;
    // Falls back to the global controller when the object is null or carries none.
    if (!walker) walker = PlayerController::instance.get();
    if (walker) walker->isMove = canMove;
}

void CameraRig::HoldPlayer(engine::GameObject* player) {
    ++playerHolds_;
    SetPlayerMove(player, false);
}

void CameraRig::ReleasePlayer(engine::GameObject* player) {
    // A surplus release is ignored, so the count can't go negative and spoil the next hold.
    if (playerHolds_ == 0) return;
    if (--playerHolds_ == 0) SetPlayerMove(player, true);
}

void CameraRig::Hold(engine::GameObject* player, bool& stopCarry) {
    // Only the first hold samples the sign; a nested one would find it already hidden and lose the
    // state to restore.
    if (holds_++ == 0) {
        CarryMax* sign = CarryMax::instance.get();
        signWasShown_ = sign && sign->isMax;
        if (sign) sign->ShowMax(false);
    }
    stopCarry = true;
    HoldPlayer(player);
}

bool CameraRig::Release(engine::GameObject* player, CameraFollow* follow, bool& stopCarry) {
    if (holds_ == 0) return false;
    // With two routines under way, the first release takes both counts from 2 to 1 and leaves the
    // camera, sign and food flag alone.
    if (--holds_ > 0) {
        ReleasePlayer(player);
        return false;
    }
    stopCarry = false;
    if (signWasShown_)
        if (CarryMax* sign = CarryMax::instance.get()) sign->ShowMax(true);
    signWasShown_ = false;
    if (follow && player) follow->camTarget = player->transform();
    ReleasePlayer(player);
    return true;
}

void CameraRig::StartDance(engine::GameObject* player, engine::Transform* lookAt,
                           engine::ParticleEffect* ribbons) {
    if (player && lookAt) {
        engine::Vector3 at = lookAt->position();
        at.y = player->transform()->position().y;  // turn about the vertical only
        // At practically the same spot there is no direction to face, so the turn is skipped.
        if (engine::Distance(at, player->transform()->position()) > 1e-4f) player->transform()->LookAt(at);
    }
    PlayerController* walker = player ? player->GetComponent<PlayerController>() : nullptr;
    if (walker && walker->anim) walker->anim->SetTrigger("NoneChangeCloth_CafeOpen");
    else if (auto* anim = player ? player->GetComponentInChildren<engine::Animator>() : nullptr)
        anim->SetTrigger("NoneChangeCloth_CafeOpen");
    if (ribbons) ribbons->Play();
}

// The camera must exist here, unlike in the size helpers below. Call it before any tween starts,
// or the saved pose is not the one to return to.
void CameraRig::TakeCamera(const engine::Ref<engine::Camera>& cam, CameraFollow* follow, engine::Vector3& pos,
                           engine::Vector3& rotate, float& size) {
    engine::Transform* camera = cam->transform();
    pos = camera->position();
    rotate = camera->localEulerAngles();
    size = OrthoSize(cam);
    if (follow) follow->camTarget.Reset();
}

float CameraRig::OrthoSize(const engine::Ref<engine::Camera>& cam) {
    return cam ? cam->orthographicSize : 0.f;
}

void CameraRig::SetOrthoSize(const engine::Ref<engine::Camera>& cam, float size) {
    if (cam) cam->orthographicSize = size;
}

engine::TweenHandle CameraRig::Zoom(const engine::Ref<engine::Camera>& cam, float size, float seconds) {
    // The lambdas hold their own reference, since they run long after the argument is gone.
    engine::Ref<engine::Camera> lens = cam;
    return engine::DOTween::To([lens] { return OrthoSize(lens); }, [lens](float v) { SetOrthoSize(lens, v); }, size,
                               seconds);
}

void CameraRig::Then(const engine::SequenceHandle& seq, engine::Component* owner, const std::string& name,
                     float delay, std::function<void()> step) {
    seq->SetTarget(owner);
    // The step usually captures its owner as a bare pointer, so the owner is looked up again on
    // completion and the step dropped if it is gone.
    engine::Ref<engine::Component> alive(owner);
    seq->OnComplete([alive, name, delay, step] {
        engine::Component* c = alive.get();
        if (!c) return;
        if (delay > 0.f) c->Invoke(name, delay, step);
        else step();
    });
}

}  // namespace game
