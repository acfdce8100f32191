/*
 * Turns rectangles, circles, radial fills and text into one list of vertices, four per quad,
 * listed around its edge. Shape serves all the non-text calls and Text lays out glyphs; both send
 * positions through the current transform in Place and pack what the drawing stage needs into the
 * same vertex fields, whose meaning depends on q[0]. Text also keeps a record of each string
 * drawn, which PrefixLastText and FrameLastText amend afterwards, so those must directly follow
 * the text they belong to. Begin starts a new frame.
 */
#include "render/Canvas.h"

#include <cmath>

#include <algorithm>

namespace render {

namespace {
void Put(float* dst, const engine::Color& c) {
    dst[0] = c.r;
    dst[1] = c.g;
    dst[2] = c.b;
    dst[3] = c.a;
}
}  // namespace

void Canvas::Begin(float width, float height) {
    width_ = width;
    height_ = height;
    vertices_.clear();
    texts_.clear();
    // Back to the default, so a transform left set in the last frame does not carry over.
    xf_ = CanvasTransform{};
}

void Canvas::Place(UiVertex& v, float u, float w) const {
    engine::Vector2 p = xf_.Apply(u, w);
    v.x = p.x;
    v.y = p.y;
    // Depth is linear in the coordinates before the transform, so a quad can tilt: with zu = 0.1,
    // a corner 10 units further along u gets 1 more depth.
    v.z = xf_.z0 + xf_.zu * u + xf_.zv * w;
}

void Canvas::Shape(const Rect& r, const engine::Color& fill, const engine::Color& border, float radius,
                   float borderWidth, float amount, float blur, float start, bool clockwise) {
    if (r.w <= 0.f || r.h <= 0.f || amount <= 0.f) return;
    if (fill.a <= 0.f && (border.a <= 0.f || borderWidth <= 0.f)) return;
    // A corner cannot be rounder than half the shorter side: a 100 x 20 rectangle asked for radius
    // 50 gets 10, which makes a pill.
    radius = std::clamp(radius, 0.f, std::min(r.w, r.h) * 0.5f);
    // Grow the quad so that antialiasing and blur have room outside the shape.
    const float pad = 1.5f + blur;
    const float hw = r.w * 0.5f, hh = r.h * 0.5f;
    // Corners are relative to the centre. A width of 100 with blur 4 gives a pad of 5.5 and runs
    // from -55.5 to 55.5, while p[0] below still holds the true half width, 50.
    const float xs[2] = {-hw - pad, hw + pad}, ys[2] = {-hh - pad, hh + pad};
    const int order[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (auto& o : order) {
        UiVertex v{};
        v.lu = xs[o[0]];
        v.lv = ys[o[1]];
        Place(v, r.cx() + v.lu, r.cy() + v.lv);
        Put(v.color, fill);
        Put(v.color2, border);
        v.p[0] = hw;
        v.p[1] = hh;
        v.p[2] = radius;
        v.p[3] = borderWidth;
        // Marks the quad as a shape, with lu and lv as offsets from its centre; Text writes 1 here
        // and puts atlas coordinates there.
        v.q[0] = 0.f;
        v.q[1] = std::min(amount, 1.f);
        v.q[2] = start;
        v.q[3] = blur;
        v.r[0] = clockwise ? 1.f : -1.f;
        vertices_.push_back(v);
    }
}

void Canvas::RoundRect(const Rect& r, const engine::Color& fill, float radius, const engine::Color& border,
                       float borderWidth) {
    Shape(r, fill, border, radius, borderWidth, 1.f, 0.f);
}

void Canvas::SoftRect(const Rect& r, const engine::Color& color, float radius, float blur) {
    // A negative blur would shrink the padding in Shape, hence the floor at zero.
    Shape(r, color, {}, radius, 0.f, 1.f, std::max(blur, 0.f));
}

void Canvas::Circle(float cx, float cy, float radius, const engine::Color& fill, const engine::Color& border,
                    float borderWidth) {
    // A square whose corner radius is half its side is a circle.
    Shape({cx - radius, cy - radius, radius * 2, radius * 2}, fill, border, radius, borderWidth, 1.f, 0.f);
}

void Canvas::RadialFill(const Rect& r, const engine::Color& fill, float amount, float radius, float start,
                        bool clockwise) {
    Shape(r, fill, {}, radius, 0.f, std::clamp(amount, 0.f, 1.f), 0.f, start, clockwise);
}

TextLayout Canvas::Text(Font& font, const std::string& markup, const engine::Color& base, float x, float y,
                        float sizePx, TextAlign align, float maxWidth, const engine::Color& outline, float outlinePx,
                        bool rich) {
    TextLayout t = LayoutText(font, markup, base, x, y, sizePx, align, maxWidth, rich);
    // Outline reach in the distance field: screen pixels -> atlas pixels -> field units.
    float atlasPxPerScreenPx = font.lineHeight() / std::max(sizePx, 1.f);
    // The glyph's own edge lies at 0.5 and an outline moves the limit outwards, to lower values. A
    // line height of 48 drawn at size 24 gives 2 atlas pixels per screen pixel, so a 3 pixel
    // outline reaches 6. The clamp below stops very wide outlines from growing further.
    float threshold = 0.5f - outlinePx * atlasPxPerScreenPx * Font::kDistancePerPixel;
    threshold = std::clamp(threshold, 0.08f, 0.5f);
    const size_t first = vertices_.size();
    for (auto& g : t.quads) {
        const float px[4][4] = {{g.x0, g.y0, g.u0, g.v0}, {g.x1, g.y0, g.u1, g.v0}, {g.x1, g.y1, g.u1, g.v1},
                                {g.x0, g.y1, g.u0, g.v1}};
        for (auto& c : px) {
            UiVertex v{};
            Place(v, c[0], c[1]);
            v.lu = c[2];
            v.lv = c[3];
            Put(v.color, g.color);
            engine::Color o = outline;
            // The outline fades with its glyph: alpha 0.8 on a glyph at 0.5 becomes 0.4.
            o.a *= g.color.a;
            Put(v.color2, outlinePx > 0.f ? o : engine::Color(g.color.r, g.color.g, g.color.b, 0.f));
            v.p[0] = outlinePx > 0.f ? threshold : 0.5f;
            v.q[0] = 1.f;
            vertices_.push_back(v);
        }
    }
    // The box is measured from the placed vertices, so it already includes the transform. Text
    // without glyphs leaves no record, and the last one is then still that of an earlier text.
    if (vertices_.size() > first) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (size_t i = first; i < vertices_.size(); ++i) {
            x0 = std::min(x0, vertices_[i].x);
            y0 = std::min(y0, vertices_[i].y);
            x1 = std::max(x1, vertices_[i].x);
            y1 = std::max(y1, vertices_[i].y);
        }
        texts_.push_back({markup, {x0, y0, x1 - x0, y1 - y0}, base, {}, {0, 0, 0, 0}});
    }
    return t;
}

// Widens the record to the union of both boxes: x from 10 to 60 joined with 0 to 8 becomes 0 to
// 60. `box` must already be in transformed coordinates, as none is applied here, unlike in
// FrameLastText.
void Canvas::PrefixLastText(const std::string& prefix, const Rect& box) {
    if (texts_.empty()) return;
    TextRecord& t = texts_.back();
    t.text = prefix + t.text;
    const float x0 = std::min(t.box.x, box.x), y0 = std::min(t.box.y, box.y);
    const float x1 = std::max(t.box.x + t.box.w, box.x + box.w), y1 = std::max(t.box.y + t.box.h, box.y + box.h);
    t.box = {x0, y0, x1 - x0, y1 - y0};
}

void Canvas::FrameLastText(const std::string& source, const Rect& frame) {
    if (texts_.empty()) return;
    TextRecord& t = texts_.back();
    t.source = source;
    const engine::Vector2 a = xf_.Apply(frame.x, frame.y), b = xf_.Apply(frame.x + frame.w, frame.y + frame.h);
    // The transform may flip an axis and swap the two corners; min and abs keep the origin at the
    // lower values and the size positive.
    t.frame = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace render
