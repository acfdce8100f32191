#pragma once
// World-space text (prices over pads, counts over piles). Drawn facing the screen at the
// object's position plus `offset`; `size` is the height of a line in world units, so the
// label zooms with the camera. It hides behind whatever stands in front of its place.
//
// `icon` draws a picture before the text (or alone, as a badge, when the text is empty),
// `coin` a coin between the icon and the text (a price). Icons: the stations' "table",
// "oven", "counter", "door", "staff", "upgrade", "car", "package", and the badges' "max",
// "money", "hire", "fast", "noseat", "full"; "bubble" puts the text in a speech bubble (an
// order). An unknown name draws a plain round badge.
//
// `overWorld` marks a label that must always read, such as a station's badges, its full
// sign or the restaurant's sign: it is drawn over the world's geometry (a tall stack or a
// pile of bills in front of it does not hide it) and over the other labels.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class LabelVisual : public Component {
public:
    std::string text;
    Color color{1.f, 1.f, 1.f, 1.f};
    float size = 0.6f;
    Vector3 offset{0.f};
    std::string icon;
    bool coin = false;
    bool overWorld = false;

    void Describe(Describer& d) override {
        d("text", text)("color", color)("size", size)("offset", offset)("icon", icon)("coin", coin)("overWorld",
                                                                                                 overWorld);
    }

    Vector3 WorldPosition() const;
};

}  // namespace engine
