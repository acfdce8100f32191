/*
 * Turns the engine's UI trees into calls on a 2D Canvas. Screen canvases are laid out in reference
 * units and scaled to pixels by a UiView, while world canvases get a transform made by projecting
 * their plane through the camera; both then go through PaintTree, which walks the objects and
 * hands images to DrawImage and texts to DrawText. The engine's screen size is shared state:
 * PaintScreenUi and CoverOf set it from the UiView before they read any rect, and ScreenLayout
 * flips y with it. World texts are skipped in the tree walk and drawn as labels by
 * PaintWorldTexts.
 */
#include "render/UiPainter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiOptions.h"
#include "render/Overlay.h"

namespace render {

using engine::Color;
using engine::Vector2;

// The smaller ratio wins, so the whole reference area fits, and spare window space enlarges the
// canvas instead of leaving bars. With a reference of 1000 x 500 and a window of 2000 x 500 the
// ratios are 2 and 1, so the scale is 1 and the canvas 2000 x 500. The floor of 1e-6 keeps the
// divisions defined for a window with no width or height, and the max with the reference absorbs
// rounding.
UiView UiView::Fit(float width, float height) {
    const Vector2 ref = engine::Canvas::ReferenceSize();
    UiView v;
    v.scale = std::max(std::min(width / ref.x, height / ref.y), 1e-6f);
    v.offset = {0.f, 0.f};
    v.size = {std::max(width / v.scale, ref.x), std::max(height / v.scale, ref.y)};
    return v;
}

// Pixels count down from the top and canvas units up from the bottom, hence the flip. With scale
// 2, no offset and a canvas 400 high, pixel (100, 200) is canvas point (50, 300).
Vector2 UiView::ToCanvas(float px, float py) const {
    return {(px - offset.x) / scale, size.y - (py - offset.y) / scale};
}

// The exact inverse of ToCanvas; change the two together, or touches and drawing drift apart.
Vector2 UiView::ToPixels(const Vector2& p) const { return {offset.x + p.x * scale, offset.y + (size.y - p.y) * scale}; }

// Guesses a look from words in the sprite's name. The tests run from top to bottom and the first
// hit wins, so their order is part of the result.
SpriteStyle StyleForSprite(const std::string& sprite) {
    if (sprite.empty()) return {};
    std::string n;
    for (char c : sprite) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
    // Symbols first: a "star button" is a star.
    struct Word {
        // Compared with the lower-cased name, so it must be lower case itself. A stem is enough:
        // "vibrat" finds both "vibrate" and "vibration".
        const char* word;
        const char* symbol;
    };
    static const Word kSymbols[] = {
        {"star", "\xE2\x98\x85"},    {"arrow", "\xE2\x96\xB2"},  {"check", "\xE2\x9C\x93"},
        {"tick", "\xE2\x9C\x93"},    {"close", "\xE2\x9C\x95"},  {"cross", "\xE2\x9C\x95"},
        {"music", "\xE2\x99\xAA"},   {"sound", "\xE2\x99\xAA"},  {"setting", "\xE2\x9A\x99"},
        {"gear", "\xE2\x9A\x99"},    {"hand", "\xE2\x98\x9D"},   {"finger", "\xE2\x98\x9D"},
        {"heart", "\xE2\x99\xA5"},   {"play", "\xE2\x96\xB6"},   {"video", "\xE2\x96\xB6"},
        {"ad", "\xE2\x96\xB6"},      {"plus", "+"},              {"time", "\xE2\x8F\xB1"},
        {"clock", "\xE2\x8F\xB1"},   {"map", "\xE2\x9A\x91"},    {"vibrat", "\xE2\x89\x8B"},
        {"haptic", "\xE2\x89\x8B"},
    };
    if (has("coin") || has("money") || has("cash") || has("gold") || has("dollar")) return {SpriteLook::Coin};
    if (has("lock")) return {SpriteLook::Lock};
    for (const Word& w : kSymbols) {
        // "ad" only as its own word ("ad_icon", "AdButton"), not inside "loading" or "head".
        if (std::string(w.word) == "ad") {
            // rfind with position 0 can only match at the start, which makes these prefix tests.
            // The last test reads the original name, because the capital that marks "AdButton" is
            // gone from n.
            if (n == "ad" || n.rfind("ad_", 0) == 0 || n.rfind("ad-", 0) == 0 || n.rfind("ads", 0) == 0 ||
                sprite.find("Ad") == 0)
                return {SpriteLook::Symbol, w.symbol};
            // Without this, the substring test below would find "ad" inside "loading" after all.
            continue;
        }
        if (has(w.word)) return {SpriteLook::Symbol, w.symbol};
    }
    // An empty dot (a level not reached) is a ring, so that it differs from a full one by
    // its shape and not by its colour alone.
    if (has("empty") || has("hollow")) return {SpriteLook::Ring};
    // Comes after the test for empty ones, so "dot_empty" is already a Ring and "dot_full" becomes
    // a Circle here.
    if (has("circle") || has("dot") || has("ring") || has("radial")) return {SpriteLook::Circle};
    if (has("round") || has("pill")) return {SpriteLook::Pill};
    return {SpriteLook::Rounded};
}

namespace {

Color Tint(Color c, const Color& t) { return c * t; }

// Perceived brightness from 0 to 1, alpha ignored. Yellow (1, 1, 0) gives 0.886 and counts as
// light in DrawText, where the limit is 0.7; pure green gives 0.587 and does not.
float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// A canvas rect (y up) in layout space (y down): the reference canvas for screen UI, the
// canvas's own plane (y flipped) for world panels.
Rect ScreenLayout(const engine::UiRect& r) {
    // Uses the shared screen size, so SetScreenSize must have run first. On a canvas 1000 high, a
    // rect at y 900 with height 60 starts 40 below the top.
    const float h = engine::Canvas::ScreenSize().y;
    return {r.x, h - r.y - r.height, r.width, r.height};
}
// The origin stays at the canvas's own origin, so no screen height is needed: y 5 with height 20
// becomes -25. PaintWorldCanvases projects a step of -1 in y to match.
Rect WorldLayout(const engine::UiRect& r) { return {r.x, -(r.y + r.height), r.width, r.height}; }

// r is a copy, which a partial fill trims before the look is drawn. m and radius come from the
// untrimmed rect, so a progress bar's lip keeps its thickness while it fills.
void DrawImage(Canvas& c, Font& font, const engine::Image& img, Rect r, const Color& tint) {
    Color col = Tint(img.color, tint);
    if (col.a <= 0.f || r.w <= 0.f || r.h <= 0.f) return;
    const SpriteStyle style = StyleForSprite(img.sprite);
    const float m = std::min(r.w, r.h);
    // A shorter side of 100 gives a radius of 22; from about 218 up it stays at 48, so large
    // panels do not get huge corners.
    float radius = style.look == SpriteLook::Plain ? 0.f : std::min(m * 0.22f, 48.f);
    if (style.look == SpriteLook::Circle || style.look == SpriteLook::Ring || style.look == SpriteLook::Pill)
        radius = m * 0.5f;

    if (img.type == engine::ImageType::Filled) {
        const float f = img.FillFraction();
        if (img.fillMethod == engine::FillMethod::Horizontal) {
            float w = r.w * f;
            // Has to run before r.w is overwritten. With x 10, width 200 and a fraction of 0.25, w
            // is 50 and x becomes 160, so the right edge stays at 210.
            if (img.fillOrigin == 1) r.x += r.w - w;
            r.w = w;
        } else if (img.fillMethod == engine::FillMethod::Vertical) {
            float h = r.h * f;
            // Layout y grows downwards, so the top edge moves and the bottom stays: y 100 and
            // height 80 at one half become y 140 and height 40.
            if (img.fillOrigin != 1) r.y += r.h - h;  // from the bottom
            r.h = h;
        } else {
            // Origins of radial fills: 0 bottom, 1 right, 2 top, 3 left.
            const float starts[4] = {angles::kBottom, angles::kRight, angles::kTop, angles::kLeft};
            // A radial fill keeps the full rect and cuts by angle, so it skips the looks below.
            // The clamp keeps an odd origin inside the array.
            c.RadialFill(r, col, f, radius, starts[std::clamp(img.fillOrigin, 0, 3)], img.fillClockwise);
            return;
        }
        // A fill of nothing ends here; the looks below size some parts from m, and would draw them
        // even so.
        if (r.w <= 0.f || r.h <= 0.f) return;
    }

    switch (style.look) {
        case SpriteLook::Plain: c.RoundRect(r, col, 0.f); break;
        case SpriteLook::Pill:
        case SpriteLook::Rounded: {
            // A soft darker lip along the bottom makes panels and buttons read as raised.
            Color lip = col * Color(0.78f, 0.78f, 0.8f, 1.f);
            // The lip goes first so that the face covers most of it. With m at 100 it sits 5 units
            // lower than r, and the face ends 5 above r's bottom, so a strip of 10 shows, half of
            // it below r.
            c.RoundRect({r.x, r.y + m * 0.05f, r.w, r.h}, lip, radius);
            c.RoundRect({r.x, r.y, r.w, r.h - m * 0.05f}, col, radius);
            break;
        }
        case SpriteLook::Circle: c.Circle(r.cx(), r.cy(), m * 0.5f, col); break;
        case SpriteLook::Ring: {
            const float width = std::max(1.f, m * 0.16f);
            c.Circle(r.cx(), r.cy(), m * 0.5f - width * 0.5f, Color(0, 0, 0, 0), col, width);
            break;
        }
        case SpriteLook::Coin: DrawCoin(c, font, r.cx(), r.cy(), m * 0.46f); break;
        case SpriteLook::Lock: {
            Color dark = col * Color(0.7f, 0.7f, 0.72f, 1.f);
            // The shackle is drawn first, and the body, which starts at 0.4 of m, hides its lower
            // part; the keyhole goes on top of the body.
            c.Circle(r.cx(), r.y + m * 0.38f, m * 0.24f, Color(0, 0, 0, 0), dark, m * 0.09f);
            c.RoundRect({r.cx() - m * 0.34f, r.y + m * 0.4f, m * 0.68f, m * 0.52f}, col, m * 0.1f);
            c.Circle(r.cx(), r.y + m * 0.64f, m * 0.07f, dark);
            break;
        }
        case SpriteLook::Symbol:
            c.Text(font, style.symbol, col, r.cx(), r.cy() - m * 0.5f, m, TextAlign::Center, 0.f,
                   Color(0.1f, 0.1f, 0.15f, 0.5f), m * 0.04f);
            break;
    }
}

// How wide the letters come out, their edges included (wider than the advance widths that
// line breaking counts by the glyphs' margins).
float InkWidth(const TextLayout& t) {
    // Without quads there is no first one to read, so the advance width has to do.
    if (t.quads.empty()) return t.width;
    float x0 = t.quads[0].x0, x1 = t.quads[0].x1;
    for (const GlyphQuad& q : t.quads) {
        x0 = std::min(x0, q.x0);
        x1 = std::max(x1, q.x1);
    }
    return std::max(t.width, x1 - x0);
}

// Lays the translated text out as a probe, shrinks it until it fits, and only then places and
// draws it.
void DrawText(Canvas& c, Font& font, const engine::Text& t, const Rect& r, const Color& tint) {
    Color col = Tint(t.color, tint);
    if (col.a <= 0.f || t.text.empty()) return;
    const std::string shown = engine::Strings::Translate(t.text);
    // A font size counts the letters' em; our layout size is the whole line. Large text and
    // longer words in other languages shrink back to fit the box rather than spill out of
    // it: a word wider than the box, or more lines than it is high.
    float size = static_cast<float>(std::max(t.fontSize, 1)) * 1.2f * engine::UiOptions::textScale;
    // The alignment counts through a grid of three by three, row by row: 5 is column 2 and row 1,
    // the right side at middle height. Reordering the enum would break this.
    const int a = static_cast<int>(t.alignment);
    const int column = a % 3, row = a / 3;
    const TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
    const float x = column == 0 ? r.x : column == 1 ? r.cx() : r.x + r.w;
    TextLayout probe = LayoutText(font, shown, col, 0, 0, size, align, r.w, t.richText);
    // Shrinking can change the line breaks, so one step may not be enough and each size is
    // measured again. After eight steps, or once the size is 6 or less, the text is drawn even if
    // it still spills out.
    for (int i = 0; i < 8 && size > 6.f; ++i) {
        const float wide = InkWidth(probe);
        if (wide <= r.w + 0.5f && probe.height <= r.h + 0.5f) break;
        // One step takes off between 5 and 40 percent. Text 125 wide in a box of 100 gives 0.8;
        // text twice the box's height gives 0.6 rather than 0.5, since smaller letters may also
        // need fewer lines. The cap of 0.95 makes sure that a near fit still moves on.
        const float k = std::max(0.6f, std::min(wide > r.w ? r.w / wide : 1.f, probe.height > r.h ? r.h / probe.height : 1.f));
        size *= std::min(k, 0.95f);
        probe = LayoutText(font, shown, col, 0, 0, size, align, r.w, t.richText);
    }
    float y = row == 0 ? r.y : row == 1 ? r.cy() - probe.height * 0.5f : r.y + r.h - probe.height;
    // Light letters get a dark rim so they read on any background.
    const bool light = Luma(col) > 0.7f;
    // If c.Text records nothing, the last entry belongs to some earlier text, and FrameLastText
    // must not touch that. The frame is filed under the untranslated text.
    const size_t recorded = c.texts().size();
    c.Text(font, shown, col, x, y, size, align, r.w, Color(0.08f, 0.1f, 0.16f, 0.75f), light ? size * 0.07f : 0.f,
           t.richText);
    if (c.texts().size() > recorded) c.FrameLastText(t.text, r);
}

// Draws a canvas's tree: parents first, later siblings over earlier ones.
void PaintTree(Canvas& c, Font& font, engine::Transform* root, const std::function<Rect(const engine::UiRect&)>& layout,
               const engine::Button* pressed) {
    // The root must carry a Canvas, as there is no null check; the callers pass a canvas's own
    // transform.
    const bool rootScreen = root->gameObject()->GetComponent<engine::Canvas>()->IsScreenSpace();
    std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
        engine::GameObject* go = t->gameObject();
        if (!go->activeInHierarchy() || go->IsDestroying()) return;
        // Restored after the children, so a pressed button's shrinking reaches everything below it
        // but not its siblings. The tint is made anew for each object and colours only the
        // button's own graphics.
        CanvasTransform saved = c.transform();
        Color tint{1, 1, 1, 1};
        if (auto* b = go->GetComponent<engine::Button>()) {
            if (!b->IsClickable()) tint = {0.72f, 0.72f, 0.72f, 1.f};
            if (b == pressed && b->IsClickable()) {
                tint = {0.82f, 0.82f, 0.82f, 1.f};
                // Pressed buttons sink a little.
                if (auto* rt = go->GetComponent<engine::RectTransform>()) {
                    Rect r = layout(rt->CanvasRect());
                    const float k = 0.94f;
                    CanvasTransform x = saved;
                    // Scales about the button's centre: a point p goes to k * p + (1 - k) *
                    // centre. With the centre at 100, a left edge at 50 moves to 53 while 100
                    // stays put. The depth terms below follow the same rule, so a sunken button
                    // stays in its panel's plane.
                    x.origin = saved.Apply(r.cx() * (1 - k), r.cy() * (1 - k));
                    x.ax = saved.ax * k;
                    x.ay = saved.ay * k;
                    x.z0 = saved.z0 + saved.zu * r.cx() * (1 - k) + saved.zv * r.cy() * (1 - k);
                    x.zu = saved.zu * k;
                    x.zv = saved.zv * k;
                    c.SetTransform(x);
                }
            }
        }
        for (engine::Graphic* g : go->GetComponents<engine::Graphic>()) {
            if (!g->isActiveAndEnabled()) continue;
            if (dynamic_cast<engine::WorldText*>(g)) continue;  // drawn as a label
            engine::RectTransform* rt = g->rectTransform();
            if (!rt) continue;
            Rect r = layout(rt->CanvasRect());
            if (auto* img = dynamic_cast<engine::Image*>(g)) DrawImage(c, font, *img, r, tint);
            else if (auto* txt = dynamic_cast<engine::Text*>(g)) DrawText(c, font, *txt, r, tint);
        }
        for (engine::Transform* child : t->children()) {
            // A canvas of the other kind below this one is drawn on its own.
            auto* cc = child->gameObject()->GetComponent<engine::Canvas>();
            if (cc && cc->IsScreenSpace() != rootScreen) continue;
            walk(child);
        }
        c.SetTransform(saved);
    };
    walk(root);
}

}  // namespace

bool HasScreenUi(engine::World& world) { return !engine::UiInput::ScreenCanvases(world).empty(); }

// Lists, in pixels, the graphics that take touches, and notes whether one of them fills the
// screen. Graphics on a canvas's root object are left out.
ScreenUiCover CoverOf(engine::World& world, const UiView& ui) {
    ScreenUiCover cover;
    engine::Canvas::SetScreenSize(ui.size);
    const Vector2 screen = engine::Canvas::ScreenSize();
    std::function<void(engine::Transform*, bool)> walk = [&](engine::Transform* t, bool root) {
        engine::GameObject* go = t->gameObject();
        if (!go->activeInHierarchy() || go->IsDestroying()) return;
        for (engine::Graphic* g : go->GetComponents<engine::Graphic>()) {
            if (root || !g->raycastTarget || !g->isActiveAndEnabled() || !g->rectTransform()) continue;
            const engine::UiRect r = g->rectTransform()->CanvasRect();
            // Half a unit of slack lets a rect that misses the edge by rounding still count as
            // covering the screen. The return only ends this branch: siblings and other canvases
            // are still walked, so widgets may hold entries even when modal is set.
            if (r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= screen.x - 0.5f && r.y + r.height >= screen.y - 0.5f) {
                cover.modal = true;
                return;
            }
            // y flips between the two spaces, so the rect's upper edge, y + height, gives the top
            // left pixel, and the sizes come out positive.
            const Vector2 a = ui.ToPixels({r.x, r.y + r.height}), b = ui.ToPixels({r.x + r.width, r.y});
            cover.widgets.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
        }
        for (engine::Transform* child : t->children()) walk(child, false);
    };
    for (engine::Canvas* canvas : engine::UiInput::ScreenCanvases(world)) walk(canvas->transform(), true);
    return cover;
}

// Replaces the canvas's transform rather than adding to it, and puts the old one back at the end.
void PaintScreenUi(engine::World& world, Canvas& c, Font& font, const UiView& ui, const UiPaintState& state) {
    CanvasTransform saved = c.transform();
    engine::Canvas::SetScreenSize(ui.size);
    c.SetTransform(CanvasTransform::Scale(ui.scale, ui.offset));
    for (engine::Canvas* canvas : engine::UiInput::ScreenCanvases(world))
        PaintTree(c, font, canvas->transform(), ScreenLayout, state.pressed);
    c.SetTransform(saved);
}

namespace {
// The line height of the smallest text shown on a canvas, in its units; 0 without any.
float SmallestTextLine(engine::Transform* t) {
    float smallest = 0.f;
    std::function<void(engine::Transform*)> walk = [&](engine::Transform* at) {
        if (!at->gameObject()->activeInHierarchy()) return;
        for (engine::Text* text : at->gameObject()->GetComponents<engine::Text>()) {
            if (!text->isActiveAndEnabled() || text->text.empty() || dynamic_cast<engine::WorldText*>(text)) continue;
            const float line = static_cast<float>(std::max(text->fontSize, 1)) * 1.2f;  // as DrawText sizes it
            // 0 stands for "none yet", which is unambiguous because a line is at least 1.2 units
            // high.
            smallest = smallest > 0.f ? std::min(smallest, line) : line;
        }
        for (engine::Transform* child : at->children()) walk(child);
    };
    walk(t);
    return smallest;
}
}  // namespace

// Gives each outermost world canvas a flat transform made of an origin and two axes in pixels,
// with depth changing linearly along both, then paints its tree with it.
void PaintWorldCanvases(engine::World& world, Canvas& c, Font& font, const View& view, float minPx) {
    CanvasTransform saved = c.transform();
    const glm::mat4 vp = view.projection * view.view;
    auto project = [&](const engine::Vector3& p, Vector2& px, float& z) {
        glm::vec4 clip = vp * glm::vec4(p, 1.f);
        // Only avoids a division by zero; a point at or behind the camera plane is still refused
        // by the return value.
        float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
        px = {(clip.x / w * 0.5f + 0.5f) * c.width(), (0.5f - clip.y / w * 0.5f) * c.height()};
        z = clip.z / w;
        return clip.w > 0.f;
    };
    for (engine::Canvas* canvas : world.FindObjectsOfType<engine::Canvas>()) {
        if (canvas->IsScreenSpace() || !canvas->isActiveAndEnabled()) continue;
        engine::Transform* t = canvas->transform();
        bool nested = false;
        // Climbs until it meets another world canvas. PaintTree on that one already reaches this
        // canvas, which would otherwise be drawn twice.
        for (engine::Transform* p = t->parent(); p && !nested; p = p->parent()) {
            auto* pc = p->gameObject()->GetComponent<engine::Canvas>();
            nested = pc && !pc->IsScreenSpace();
        }
        if (nested) continue;  // drawn with the canvas above it
        // The canvas plane, projected: exact for our orthographic camera.
        Vector2 o, ou, ov;
        float zo, zu, zv;
        // Projects the origin, one unit right and one unit down; their differences are the axes.
        // If any of the three is not in front of the camera, the canvas is skipped.
        if (!project(t->TransformPoint({0, 0, 0}), o, zo) || !project(t->TransformPoint({1, 0, 0}), ou, zu) ||
            !project(t->TransformPoint({0, -1, 0}), ov, zv))
            continue;
        CanvasTransform x;
        x.origin = o;
        x.ax = ou - o;
        x.ay = ov - o;
        x.z0 = zo - 0.0004f;  // just in front of the surface it lies on
        x.zu = zu - zo;
        x.zv = zv - zo;
        if (minPx > 0.f) {
            const float line = SmallestTextLine(t) * glm::length(x.ay);
            if (line > 0.f && line < minPx) {
                // Enlarges the whole panel about its origin until its smallest text is readable: a
                // 24 unit line at 0.25 pixels per unit is 6 pixels, so a minimum of 12 gives k =
                // 2. The depth slopes grow by the same factor, which keeps the panel in its plane.
                const float k = minPx / line;
                x.ax *= k;
                x.ay *= k;
                x.zu *= k;
                x.zv *= k;
            }
        }
        c.SetTransform(x);
        PaintTree(c, font, t, WorldLayout, nullptr);
    }
    c.SetTransform(saved);
}

// Gathers the visible texts into one list, since DrawWorldLabels takes them all together.
// PaintTree leaves these out, so without this call they would not appear.
void PaintWorldTexts(engine::World& world, Canvas& c, Font& font, const View& view, float minPx) {
    std::vector<engine::WorldLabel> labels;
    for (engine::WorldText* t : world.FindObjectsOfType<engine::WorldText>()) {
        if (!t->isActiveAndEnabled() || t->text.empty() || t->color.a <= 0.f) continue;
        engine::WorldLabel label;
        label.position = t->WorldPosition();
        label.text = t->richText ? t->text : t->PlainText();
        label.color = t->color;
        label.size = t->height;
        labels.push_back(std::move(label));
    }
    DrawWorldLabels(c, font, labels, view, minPx);
}

}  // namespace render
