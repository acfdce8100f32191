#pragma once
// The 2D layer: rounded panels, circles, radial fills and text, collected into one vertex
// list that the renderer draws in a single call. Things are laid out in a flat layout
// space with y down; a transform (by default none) maps it to pixels of the target, with
// the origin at the top-left corner, and to a depth. Screen UI uses a scale and an offset;
// a UI panel standing in the 3D world uses its plane's projection.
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
//   0 shape: `local` is the layout offset from the rect's centre; p = (half w, half h,
//     corner radius, border width); q = (mode, fill amount, fill start angle, blur);
//     r.x = +1 for a clockwise fill, -1 for counter-clockwise
//   1 text: `local` is the atlas coordinate; p.x = outline threshold in the distance field.
struct UiVertex {
    float x, y, z;  // pixels; z is the depth in clip space (0 for screen UI)
    float lu, lv;
    float color[4];
    float color2[4];
    float p[4];
    float q[4];
    float r[4];
};

// Layout point (u, v) -> pixel origin + u * ax + v * ay, depth z0 + u * zu + v * zv.
struct CanvasTransform {
    engine::Vector2 origin{0.f}, ax{1.f, 0.f}, ay{0.f, 1.f};
    float z0 = 0.f, zu = 0.f, zv = 0.f;
    static CanvasTransform Scale(float s, engine::Vector2 offset) {
        CanvasTransform t;
        t.origin = offset;
        t.ax = {s, 0.f};
        t.ay = {0.f, s};
        return t;
    }
    engine::Vector2 Apply(float u, float v) const { return origin + ax * u + ay * v; }
};

// Clockwise angles in layout space (y down), from 12 o'clock, in radians.
namespace angles {
inline constexpr float kTop = 0.f, kRight = 1.5707963f, kBottom = 3.1415927f, kLeft = 4.712389f;
}

// Where a piece of text went (pixels of the target), for checking screenshots.
struct TextRecord {
    std::string text;  // as given, markup included
    Rect box;
    engine::Color color;
    // For a widget's text: the text the game wrote (before its translation) and the widget's
    // box, which the text must stay inside. Empty for labels and other drawn text.
    std::string source;
    Rect frame{0, 0, 0, 0};
};

class Canvas {
public:
    void Begin(float width, float height);
    float width() const { return width_; }
    float height() const { return height_; }
    void SetTransform(const CanvasTransform& t) { xf_ = t; }
    void ResetTransform() { xf_ = CanvasTransform{}; }
    const CanvasTransform& transform() const { return xf_; }

    void RoundRect(const Rect& r, const engine::Color& fill, float radius, const engine::Color& border = {},
                   float borderWidth = 0.f);
    // A soft shadow or glow: the rounded rect blurred by `blur` pixels.
    void SoftRect(const Rect& r, const engine::Color& color, float radius, float blur);
    void Circle(float cx, float cy, float radius, const engine::Color& fill, const engine::Color& border = {},
                float borderWidth = 0.f);
    // The part `amount` (0..1) of a rounded rect or circle swept from `start` (see angles).
    void RadialFill(const Rect& r, const engine::Color& fill, float amount, float radius,
                    float start = angles::kTop, bool clockwise = true);

    // Rich text; returns its layout (for measuring). outlinePx 0 draws no outline.
    TextLayout Text(Font& font, const std::string& markup, const engine::Color& base, float x, float y, float sizePx,
                    TextAlign align = TextAlign::Left, float maxWidth = 0.f,
                    const engine::Color& outline = {0, 0, 0, 0}, float outlinePx = 0.f, bool rich = true);

    // Adds to the record of drawn text without drawing: pictures that stand for words (an
    // icon is recorded as "<icon=NAME>").
    void Record(const std::string& text, const Rect& box, const engine::Color& color) {
        texts_.push_back({text, box, color, {}, {0, 0, 0, 0}});
    }
    // Widens the last recorded text to `box` and puts `prefix` before it (an icon and a coin
    // drawn before a price), so a check sees them as one label.
    void PrefixLastText(const std::string& prefix, const Rect& box);
    // Notes on the last recorded text what the game wrote and the box (layout space, under
    // the current transform) that it was laid out in.
    void FrameLastText(const std::string& source, const Rect& frame);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<TextRecord>& texts() const { return texts_; }
    size_t quadCount() const { return vertices_.size() / 4; }

private:
    void Shape(const Rect& r, const engine::Color& fill, const engine::Color& border, float radius, float borderWidth,
               float amount, float blur, float start = 0.f, bool clockwise = true);
    void Place(UiVertex& v, float u, float w) const;

    std::vector<UiVertex> vertices_;
    std::vector<TextRecord> texts_;
    float width_ = 0, height_ = 0;
    CanvasTransform xf_;
};

}  // namespace render
