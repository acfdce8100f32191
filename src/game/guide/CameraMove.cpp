/*
 * Polls the HUD's unlock count and, when it reads 1, plays the door scene once as a chain of four
 * stages. Each stage schedules the next, through the end of a camera sequence or a timed call. The
 * player is held in the first stage and released only in the last, so every path must reach
 * RecoverMove.
 */
#include "game/guide/CameraMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void CameraMove::Describe(engine::Describer& d) {
    d("cam", cam)("cameraFollow", cameraFollow)("player", player)
        .State("camStartPos", camStartPos)("camEndPos", camEndPos)
        .State("camStartRotate", camStartRotate)("camEndRotate", camEndRotate)("doorRibbon", doorRibbon)(
            "ribbon", ribbon)("lookAtTarget", lookAtTarget)
        .State("doorLock", doorLock);
}

void CameraMove::Update() {
    UIManager* hud = UIManager::instance.get();
    if (!hud || hud->lockNumber != 1 || doorLock) return;
    // Set before the scene starts, because the count can stay at 1 for many frames.
    doorLock = true;
    if (ribbon) ribbon->SetActive(true);
    CameraMoveStart();
}

void CameraMove::CameraMoveStart() {
    rig_.HoldPlayer(player.get());
    engine::Transform* camera = cam ? cam->transform() : nullptr;
    // Without a camera the dance still runs, so the chain goes on to the release of the player.
    if (!camera) {
        StartDance();
        return;
    }
    CameraRig::TakeCamera(cam, cameraFollow.get(), camStartPos, camStartRotate, camStartSize);
    CameraRig::Cut();
    auto seq = engine::DOTween::Sequence();
    seq->Insert(0.f, engine::DOLocalRotate(camera, camEndRotate, CameraRig::Swing(1.1f)));
    seq->Insert(0.f, engine::DOMove(camera, camEndPos, CameraRig::Swing(1.1f)));
    // Appended after the two 1.1 s swings, so the zoom runs from 1.1 s to 1.7 s.
    seq->Append(CameraRig::Zoom(cam, 5.f, CameraRig::Swing(0.6f)));
    CameraRig::Then(seq, this, "StartDance", 0.f, [this] { StartDance(); });
}

void CameraMove::StartDance() {
    CameraRig::StartDance(player.get(), lookAtTarget.get(), doorRibbon.get());
    Invoke("CameraMoveEnd", 4.f, [this] { CameraMoveEnd(); });
}

void CameraMove::CameraMoveEnd() {
    engine::Transform* camera = cam ? cam->transform() : nullptr;
    if (!camera) {
        Invoke("RecoverMove", 0.8f, [this] { RecoverMove(); });
        return;
    }
    CameraRig::Cut();
    auto seq = engine::DOTween::Sequence();
    seq->Append(CameraRig::Zoom(cam, camStartSize, CameraRig::Swing(0.6f)));
    seq->Append(engine::DOLocalRotate(camera, camStartRotate, CameraRig::Swing(1.f)));
    // Starts the move together with the turn: both run from 0.6 s to 1.6 s, after the zoom. With
    // reduced motion the offset is 0 as well.
    seq->Insert(CameraRig::Swing(0.6f), engine::DOMove(camera, camStartPos, CameraRig::Swing(1.f)));
    CameraRig::Then(seq, this, "RecoverMove", 0.8f, [this] { RecoverMove(); });
}

void CameraMove::RecoverMove() {
    if (ribbon) ribbon->SetActive(false);
    if (cameraFollow && player) cameraFollow->camTarget = player->transform();
    rig_.ReleasePlayer(player.get());
}

}  // namespace game
