#pragma once
// World-space text (prices over pads, counts over piles). Drawn facing the screen at the
// object's position plus `offset`; `size` is the height of a line in world units, so the
// label zooms with the camera.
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

    void Describe(Describer& d) override {
        d("text", text)("color", color)("size", size)("offset", offset);
    }

    Vector3 WorldPosition() const;
};

}  // namespace engine
