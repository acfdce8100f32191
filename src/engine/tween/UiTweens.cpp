#include "engine/tween/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace engine {

TweenHandle DOFillAmount(Image* image, float end, float duration) {
    if (!image) {
        auto t = DOTween::To(nullptr, nullptr, end, 0.f);
        t->Kill();
        return t;
    }
    // Bound to the image: the tween dies with it and never writes to a dead one.
    auto t = DOTween::To([image] { return image->fillAmount; }, [image](float v) { image->fillAmount = v; }, end,
                         duration);
    t->SetTarget(image);
    return t;
}

}  // namespace engine
