#pragma once
// The door cinematic of a restaurant without a guided start: when its first station (the
// entrance) is built, the camera swings to the door, the player dances and the ribbons
// burst, then everything goes back.
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/visual/Camera.h"
#include "game/guide/CameraRig.h"
#include "game/player/CameraFollow.h"
#include "game/ui/UIManager.h"

namespace game {

class CameraMove : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<CameraFollow> cameraFollow;
    engine::Ref<engine::GameObject> player;
    engine::Vector3 camStartPos{0.f};
    engine::Vector3 camEndPos{33.f, 20.f, -19.f};
    engine::Vector3 camStartRotate{0.f};
    float camStartSize = 11.f;  // the camera's orthographic size before the cinematic
    engine::Vector3 camEndRotate{45.f, -60.f, 0.f};
    engine::Ref<engine::ParticleEffect> doorRibbon;
    engine::Ref<engine::GameObject> ribbon;
    engine::Ref<engine::Transform> lookAtTarget;
    bool doorLock = false;

    void Update() override;
    void Describe(engine::Describer& d) override;

    void CameraMoveStart();
    void StartDance();
    void CameraMoveEnd();
    void RecoverMove();

private:
    CameraRig rig_;
};

}  // namespace game
