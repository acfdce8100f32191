#pragma once
// Easing curves: how a tween's progress (0..1 of its time) maps to the share of the way
// covered. Every curve starts at 0 and ends at exactly 1; the Back and Elastic ones
// overshoot in between.
namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// `t` is clamped to [0, 1].
float EaseValue(Ease ease, float t);

}  // namespace engine
