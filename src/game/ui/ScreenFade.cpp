/*
 * Turns a countdown into the veil's alpha: FromBlack refills the time left and blackens the veil,
 * and Update runs it down until the veil is clear.
 */
#include "game/ui/ScreenFade.h"

#include <algorithm>

#include "engine/core/World.h"

namespace game {

void ScreenFade::Describe(engine::Describer& d) { d("veil", veil)("fadeTime", fadeTime); }

void ScreenFade::Awake() {
    instance = this;
    if (veil) veil->color.a = 0.f;
}

void ScreenFade::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

void ScreenFade::FromBlack() {
    left_ = fadeTime;
    if (veil) veil->color.a = Darkness();
}

void ScreenFade::Update() {
    if (left_ <= 0.f) return;
    left_ = std::max(0.f, left_ - world().time.unscaledDeltaTime);
    if (veil) veil->color.a = Darkness();
}

// With a fade time of 0.3 and 0.15 left the alpha is 0.5; a fade time of zero gives a clear veil
// and avoids the division.
float ScreenFade::Darkness() const { return fadeTime > 0.f ? std::clamp(left_ / fadeTime, 0.f, 1.f) : 0.f; }

}  // namespace game
