#pragma once
// Base of the drawn widgets: a colour, and whether touches stop on it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    // Touches on a raycast target go to it (and to the button above it); others pass through.
    bool raycastTarget = true;

    void Describe(Describer& d) override { d("color", color)("raycastTarget", raycastTarget); }

    RectTransform* rectTransform() const;
};

}  // namespace engine
