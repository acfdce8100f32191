#pragma once
// A picture (by sprite name) or a plain coloured rectangle; a filled image shows only
// `fillAmount` of itself (a bar or a radial wedge).
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
public:
    std::string sprite;  // "" draws the plain colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Share shown, 0..1 (values outside are read as the nearer end).
    float fillAmount = 1.f;
    // Where the fill starts: for bars 0 = left/bottom, 1 = right/top; for radial fills
    // 0 = bottom, 1 = right, 2 = top, 3 = left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void Describe(Describer& d) override {
        Graphic::Describe(d);
        d("sprite", sprite)("type", type)("fillMethod", fillMethod)("fillAmount", fillAmount)(
            "fillOrigin", fillOrigin)("fillClockwise", fillClockwise)("preserveAspect", preserveAspect);
    }

    float FillFraction() const { return fillAmount < 0.f ? 0.f : (fillAmount > 1.f ? 1.f : fillAmount); }
};

// A plain background group; an Image by another name, for scenes that say "Panel".
class Panel final : public Image {};

}  // namespace engine
