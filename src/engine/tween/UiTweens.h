#pragma once
// Tweens on UI widgets.
#include "engine/tween/Tween.h"

namespace engine {

class Image;

// The image's fillAmount to `end` (radial timers, bars).
TweenHandle DOFillAmount(Image* image, float end, float duration);

}  // namespace engine
