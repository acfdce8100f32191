#pragma once
// Tweens on cameras.
#include "engine/tween/Tween.h"

namespace engine {

class Camera;

// The orthographic size to `end` (the guide's camera visits zoom in and out this way).
TweenHandle DOOrthoSize(Camera* camera, float end, float duration);

}  // namespace engine
