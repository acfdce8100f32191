#pragma once
// The 2D layer: rounded panels, circles, radial fills and text, collected into one vertex
// list that the renderer draws in a single call. Coordinates are pixels of the target
// with the origin at the top-left corner, y down.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "render/Font.h"

namespace render {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    float cx() const { return x + w * 0.5f; }
    float cy() const { return y + h * 0.5f; }
};

// One corner of a quad. The fragment shader reads `mode`:
//   0 shape: `local` is the pixel offset from the rect's centre; p = (half w, half h,
//     corner radius, border width); q = (mode, fill amount, fill start angle, blur)
//   1 text: `local` is the atlas coordinate; p.x = outline threshold in the distance field.
struct UiVertex {
    float x, y;
    float lu, lv;
    float color[4];
    float color2[4];
    float p[4];
    float q[4];
};

class Canvas {
public:
    void Begin(float width, float height);
    float width() const { return width_; }
    float height() const { return height_; }

    void RoundRect(const Rect& r, const engine::Color& fill, float radius, const engine::Color& border = {},
                   float borderWidth = 0.f);
    // A soft shadow or glow: the rounded rect blurred by `blur` pixels.
    void SoftRect(const Rect& r, const engine::Color& color, float radius, float blur);
    void Circle(float cx, float cy, float radius, const engine::Color& fill, const engine::Color& border = {},
                float borderWidth = 0.f);
    // The part `amount` (0..1) of a rounded rect or circle swept clockwise from 12 o'clock.
    void RadialFill(const Rect& r, const engine::Color& fill, float amount, float radius);

    // Rich text; returns its layout (for measuring). outlinePx 0 draws no outline.
    TextLayout Text(Font& font, const std::string& markup, const engine::Color& base, float x, float y, float sizePx,
                    TextAlign align = TextAlign::Left, float maxWidth = 0.f,
                    const engine::Color& outline = {0, 0, 0, 0}, float outlinePx = 0.f);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    size_t quadCount() const { return vertices_.size() / 4; }

private:
    void Shape(const Rect& r, const engine::Color& fill, const engine::Color& border, float radius, float borderWidth,
               float amount, float blur);

    std::vector<UiVertex> vertices_;
    float width_ = 0, height_ = 0;
};

}  // namespace render
