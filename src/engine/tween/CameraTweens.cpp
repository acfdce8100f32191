/*
 * Animates a camera's size through lambdas holding the raw pointer, which SetTarget guards once
 * the camera is destroyed; a null camera yields an already killed tween.
 */
#include "engine/tween/CameraTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/visual/Camera.h"

namespace engine {

TweenHandle DOOrthoSize(Camera* camera, float end, float duration) {
    if (!camera) {
        auto t = DOTween::To(nullptr, nullptr, end, 0.f);
        t->Kill();
        return t;
    }
    auto t = DOTween::To([camera] { return camera->orthographicSize; },
                         [camera](float v) { camera->orthographicSize = v; }, end, duration);
    t->SetTarget(camera);
    return t;
}

}  // namespace engine
