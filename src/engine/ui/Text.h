#pragma once
// A text label. `text` keeps its rich-text markup as written; PlainText() gives the words.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 36;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;

    Text() { raycastTarget = false; }

    void Describe(Describer& d) override {
        Graphic::Describe(d);
        d("text", text)("fontSize", fontSize)("alignment", alignment)("richText", richText);
    }

    std::string PlainText() const;
};

// A label that floats in the 3D world (prices over pads, counts over piles), drawn facing
// the camera at its object's position plus `offset`; `height` is the height of a line in
// world units.
class WorldText final : public Text {
public:
    float height = 0.5f;
    Vector3 offset{0.f};

    void Describe(Describer& d) override {
        Text::Describe(d);
        d("height", height)("offset", offset);
    }

    Vector3 WorldPosition() const;
};

}  // namespace engine
