#include "render/Overlay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/ui/Strings.h"
#include "engine/ui/UiOptions.h"

namespace render {

using engine::Color;

// Goes from world to clip space, divides by w, then maps -1..1 to pixels with y turned over,
// because clip space points up and the canvas down. On an 800 by 600 canvas, (0.5, 0.5) after the
// division lands at x = 0.75 * 800 = 600 and y = 0.25 * 600 = 150. `out` is left untouched when
// the result is false.
bool ProjectToCanvas(const View& view, const engine::Vector3& world, float width, float height,
                     engine::Vector2& out) {
    glm::vec4 clip = view.projection * view.view * glm::vec4(world, 1.f);
    // At or behind the eye w is zero or negative, and dividing by it would blow up or mirror the
    // point back into view.
    if (clip.w <= 1e-6f) return false;
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Rejects points nearer than the near plane or beyond the far one. Points off to the sides
    // pass on purpose of the layout: a label whose centre is just outside the canvas can still
    // reach into it.
    if (ndc.z < -1.f || ndc.z > 1.f) return false;
    out = {(ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height};
    return true;
}

namespace {

const Color kInk{0.16f, 0.2f, 0.28f, 1.f};
constexpr float kLabelStandOff = 0.8f;  // world units
constexpr float kWideLabelStandOff = 0.2f;  // more per world unit of half width
constexpr float kLabelStandOffMax = 1.15f;  // under the step at which what stands nearer hides a label
const Color kWhite{1.f, 1.f, 1.f, 1.f};

// A white glyph centred in a disc.
void Symbol(Canvas& c, Font& font, const char* utf8, float cx, float cy, float r, const Color& color) {
    // The text's top is given, not its middle, so it starts half its height above the centre: for
    // r = 10 the glyph is 12.4 pixels high and starts 6.2 above cy.
    c.Text(font, utf8, color, cx, cy - r * 0.62f, r * 1.24f, TextAlign::Center, 0.f, Color(0, 0, 0, 0), 0.f, false);
}

// A head over rounded shoulders. With r = 10 the head spans cy - 5.8 to cy - 0.6 and the body cy +
// 0.2 to cy + 5.4, so a thin gap keeps the two apart.
void Person(Canvas& c, float cx, float cy, float r, const Color& color) {
    c.Circle(cx, cy - r * 0.32f, r * 0.26f, color);
    c.RoundRect({cx - r * 0.42f, cy + r * 0.02f, r * 0.84f, r * 0.52f}, color, r * 0.26f);
}

}  // namespace

// An exact, case-sensitive match. DrawIcon asks this before its station pictures, so a new station
// needs its name in this list as well as a branch there; without the entry it falls through to a
// plain tinted disc.
bool KnownIcon(const std::string& n) {
    static const char* kNames[] = {"table", "oven", "counter", "door",   "staff", "upgrade", "car",   "package",
                                   "max",   "money", "hire",   "fast",   "noseat", "full",   "coin",  "bubble"};
    for (const char* k : kNames)
        if (n == k) return true;
    return false;
}

// Picks one of four looks by name: a coin, a round badge in the tint, a square white chip with an
// ink picture, or a bare tinted disc for names it does not know. "bubble" is a known name without
// a picture here, so it would give an empty chip; DrawWorldLabels handles it before coming this
// far.
void DrawIcon(Canvas& c, Font& font, const std::string& n, float cx, float cy, float r, const Color& tint) {
    if (n == "coin" || n == "money") {
        DrawCoin(c, font, cx, cy, r * 0.92f);
        return;
    }
    // Badges: a disc in the label's colour with a white sign, rimmed so it reads anywhere.
    auto badge = [&](const Color& fill) { c.Circle(cx, cy, r, fill, kWhite, std::max(1.f, r * 0.14f)); };
    if (n == "max") {
        badge(tint);
        Symbol(c, font, "\xE2\x98\x85", cx, cy, r, kWhite);  // a star: the top level
    } else if (n == "fast") {
        badge(tint);
        Symbol(c, font, "\xE2\x9A\xA1", cx, cy, r, kWhite);  // lightning
    } else if (n == "hire") {
        badge(tint);
        Person(c, cx - r * 0.12f, cy + r * 0.04f, r * 0.9f, kWhite);
        c.Text(font, "+", kWhite, cx + r * 0.48f, cy - r * 0.72f, r * 0.9f, TextAlign::Center, 0.f, {0, 0, 0, 0}, 0.f,
               false);
    } else if (n == "noseat" || n == "full") {
        badge(tint);
        if (n == "noseat") {
            // A chair, struck out.
            c.RoundRect({cx - r * 0.34f, cy - r * 0.5f, r * 0.16f, r * 0.9f}, kWhite, r * 0.06f);
            c.RoundRect({cx - r * 0.34f, cy, r * 0.62f, r * 0.14f}, kWhite, r * 0.06f);
            c.RoundRect({cx + r * 0.14f, cy, r * 0.14f, r * 0.42f}, kWhite, r * 0.06f);
        } else {
            c.RoundRect({cx - r * 0.42f, cy - r * 0.12f, r * 0.84f, r * 0.24f}, kWhite, r * 0.1f);
        }
        if (n == "noseat") {
            // Struck through from corner to corner.
            const CanvasTransform saved = c.transform();
            // Turns the canvas by 45 degrees about the icon's centre, so the bar can be given as a
            // plain rectangle around (0, 0). 0.7071 is both the sine and the cosine of 45 degrees,
            // which keeps the axes at their old length. With y running down, the bar falls from
            // upper left to lower right.
            CanvasTransform x = saved;
            const float k = 0.7071f;
            x.origin = saved.Apply(cx, cy);
            x.ax = (saved.ax * k + saved.ay * k);
            x.ay = (saved.ay * k - saved.ax * k);
            c.SetTransform(x);
            c.RoundRect({-r * 0.8f, -r * 0.08f, r * 1.6f, r * 0.16f}, tint, r * 0.08f, kWhite, r * 0.05f);
            // The turn must not leak into the shapes that follow, so the caller's transform goes
            // back at once.
            c.SetTransform(saved);
        }
    } else if (KnownIcon(n)) {
        // Stations: an ink picture on a white chip.
        c.RoundRect({cx - r, cy - r, r * 2.f, r * 2.f}, kWhite, r * 0.45f, kInk, std::max(1.f, r * 0.1f));
        if (n == "table") {
            c.RoundRect({cx - r * 0.7f, cy - r * 0.38f, r * 1.4f, r * 0.3f}, kInk, r * 0.15f);
            c.RoundRect({cx - r * 0.09f, cy - r * 0.1f, r * 0.18f, r * 0.7f}, kInk, r * 0.05f);
            c.RoundRect({cx - r * 0.4f, cy + r * 0.5f, r * 0.8f, r * 0.14f}, kInk, r * 0.07f);
        } else if (n == "oven") {
            c.RoundRect({cx - r * 0.62f, cy - r * 0.55f, r * 1.24f, r * 1.1f}, kInk, r * 0.16f);
            c.RoundRect({cx - r * 0.44f, cy - r * 0.2f, r * 0.88f, r * 0.52f}, Color(1.f, 0.62f, 0.2f, 1.f), r * 0.12f);
            c.Circle(cx - r * 0.36f, cy - r * 0.38f, r * 0.07f, kWhite);
            c.Circle(cx - r * 0.14f, cy - r * 0.38f, r * 0.07f, kWhite);
        } else if (n == "counter") {
            // A till: a screen on a drawer.
            c.RoundRect({cx - r * 0.36f, cy - r * 0.6f, r * 0.72f, r * 0.42f}, kInk, r * 0.08f);
            c.RoundRect({cx - r * 0.24f, cy - r * 0.52f, r * 0.48f, r * 0.22f}, Color(0.5f, 0.83f, 0.42f, 1.f), r * 0.04f);
            c.RoundRect({cx - r * 0.66f, cy - r * 0.12f, r * 1.32f, r * 0.66f}, kInk, r * 0.12f);
            c.RoundRect({cx - r * 0.2f, cy + r * 0.12f, r * 0.4f, r * 0.1f}, kWhite, r * 0.05f);
        } else if (n == "door") {
            c.RoundRect({cx - r * 0.42f, cy - r * 0.68f, r * 0.84f, r * 1.36f}, kInk, r * 0.12f);
            c.RoundRect({cx - r * 0.28f, cy - r * 0.54f, r * 0.56f, r * 0.5f}, Color(0.62f, 0.85f, 0.95f, 1.f), r * 0.06f);
            c.Circle(cx + r * 0.24f, cy + r * 0.12f, r * 0.08f, kWhite);
        } else if (n == "staff") {
            Person(c, cx, cy + r * 0.08f, r * 1.1f, kInk);
            c.RoundRect({cx - r * 0.34f, cy - r * 0.78f, r * 0.68f, r * 0.22f}, kInk, r * 0.1f);  // a cap
        } else if (n == "upgrade") {
            c.Circle(cx, cy, r * 0.8f, Color(0.36f, 0.75f, 0.33f, 1.f));
            Symbol(c, font, "\xE2\x96\xB2", cx, cy - r * 0.22f, r * 0.95f, kWhite);
            c.RoundRect({cx - r * 0.16f, cy - r * 0.05f, r * 0.32f, r * 0.5f}, kWhite, r * 0.06f);
        } else if (n == "car") {
            c.RoundRect({cx - r * 0.4f, cy - r * 0.46f, r * 0.8f, r * 0.4f}, kInk, r * 0.14f);
            c.RoundRect({cx - r * 0.72f, cy - r * 0.14f, r * 1.44f, r * 0.46f}, kInk, r * 0.16f);
            c.Circle(cx - r * 0.4f, cy + r * 0.36f, r * 0.17f, kInk, kWhite, r * 0.06f);
            c.Circle(cx + r * 0.4f, cy + r * 0.36f, r * 0.17f, kInk, kWhite, r * 0.06f);
        } else if (n == "package") {
            c.RoundRect({cx - r * 0.6f, cy - r * 0.5f, r * 1.2f, r * 1.f}, Color(0.78f, 0.56f, 0.34f, 1.f), r * 0.1f, kInk,
                        r * 0.08f);
            c.RoundRect({cx - r * 0.1f, cy - r * 0.5f, r * 0.2f, r * 1.f}, kInk, 0.f);
        }
    } else {
        badge(tint);
    }
}

void DrawWorldLabels(Canvas& c, Font& font, const std::vector<engine::WorldLabel>& labels, const View& view,
                     float minPx) {
    // The camera's up in world space, to measure a world height on screen.
    glm::mat4 inv = glm::inverse(view.view);
    engine::Vector3 up = glm::normalize(engine::Vector3(inv[1]));
    // Eye space looks down -Z: its +Z column points back at the camera.
    const engine::Vector3 towardCamera = glm::normalize(engine::Vector3(inv[2]));
    const glm::mat4 vp = view.projection * view.view;
    const CanvasTransform saved = c.transform();
    // The labels that stand in the world first, then those drawn over it (badges, signs), which
    // so lie over the other labels too; among those the farthest first, so that a nearer one (a
    // station's badge) lies over a farther one (the sign on the wall behind it).
    std::vector<const engine::WorldLabel*> order;
    order.reserve(labels.size());
    for (const auto& l : labels)
        if (!l.overWorld) order.push_back(&l);
    const size_t firstOver = order.size();
    for (const auto& l : labels)
        if (l.overWorld) order.push_back(&l);
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(firstOver), order.end(),
                     [&](const engine::WorldLabel* a, const engine::WorldLabel* b) {
                         return glm::dot(a->position, towardCamera) < glm::dot(b->position, towardCamera);
                     });
    for (const engine::WorldLabel* each : order) {
        // The words in the player's language; large text makes the whole label larger.
        engine::WorldLabel l = *each;
        l.text = engine::Strings::Translate(each->text);
        l.size *= engine::UiOptions::textScale;
        engine::Vector2 p, q;
        if (!ProjectToCanvas(view, l.position, c.width(), c.height(), p)) continue;
        if (!ProjectToCanvas(view, l.position + up * l.size, c.width(), c.height(), q)) continue;
        float px = glm::length(q - p);
        if (px < 4.f) continue;
        px = std::max(px, minPx);
        // The whole label stands at the depth of a point a little in front of its place: what
        // stands a step or more nearer the camera (a character, a wall) hides it, while the
        // edge of the wall it is written on or the plate it floats over does not. A wide label
        // on a wall seen at a slant (a restaurant's sign) reaches parts of the wall nearer than
        // its middle: it stands off further, up to just under the step.
        const float halfWidth = l.text.empty() ? 0.f : MeasureText(font, l.text, px) * 0.5f * l.size / px;
        const float standOff = std::min(kLabelStandOff + halfWidth * kWideLabelStandOff, kLabelStandOffMax);
        const glm::vec4 clip = vp * glm::vec4(l.position + towardCamera * standOff, 1.f);
        CanvasTransform at = saved;
        // Over the world: at the near plane, where nothing hides it.
        at.z0 = l.overWorld ? -1.f : clip.z / clip.w;
        at.zu = at.zv = 0.f;
        c.SetTransform(at);

        const float outline = std::clamp(px * 0.09f, 1.f, 4.f);
        if (l.icon == "bubble") {
            // A speech bubble with the words inside, in the label's (dark) colour.
            const float tw = l.text.empty() ? 0.f : MeasureText(font, l.text, px);
            const Rect b{p.x - std::max(tw * 0.5f + px * 0.45f, px * 0.8f), p.y - px * 0.75f,
                         std::max(tw + px * 0.9f, px * 1.6f), px * 1.5f};
            c.Circle(b.cx() - px * 0.2f, b.y + b.h + px * 0.05f, px * 0.22f, kWhite, kInk, std::max(1.f, px * 0.06f));
            c.RoundRect(b, kWhite, b.h * 0.5f, kInk, std::max(1.f, px * 0.07f));
            const size_t recorded = c.texts().size();
            if (!l.text.empty()) c.Text(font, l.text, l.color, p.x, p.y - px * 0.5f, px, TextAlign::Center);
            if (c.texts().size() > recorded) c.PrefixLastText("<icon=bubble>", b);
            else c.Record("<icon=bubble>", b, kWhite);
            continue;
        }
        const float iconR = px * 0.55f, gap = px * 0.15f;
        const bool icon = !l.icon.empty();
        const float textW = l.text.empty() ? 0.f : MeasureText(font, l.text, px);
        const float width = (icon ? iconR * 2.f + gap : 0.f) + (l.coin ? iconR * 1.7f + gap : 0.f) + textW;
        float x = p.x - width * 0.5f;
        const float cy = p.y;
        std::string prefix;
        if (icon) {
            DrawIcon(c, font, l.icon, x + iconR, cy, iconR, l.color);
            prefix += "<icon=" + l.icon + ">";
            x += iconR * 2.f + gap;
        }
        if (l.coin) {
            DrawCoin(c, font, x + iconR * 0.85f, cy, iconR * 0.8f);
            prefix += "<icon=coin>";
            x += iconR * 1.7f + gap;
        }
        const Rect all{p.x - width * 0.5f, cy - std::max(iconR, px * 0.5f), width, std::max(iconR * 2.f, px)};
        const size_t recorded = c.texts().size();
        if (!l.text.empty())
            c.Text(font, l.text, l.color, x, cy - px * 0.5f, px, TextAlign::Left, 0.f, Color(0.1f, 0.1f, 0.15f, 0.85f),
                   outline);
        if (prefix.empty()) continue;
        if (c.texts().size() > recorded) c.PrefixLastText(prefix, all);
        else c.Record(prefix, all, l.color);
    }
    c.SetTransform(saved);
}

// A darker disc slightly lower gives the coin its thickness. The sign starts 0.72 r above the
// centre and is 1.45 r high, which puts its middle practically on the centre.
void DrawCoin(Canvas& c, Font& font, float cx, float cy, float r) {
    c.Circle(cx, cy + r * 0.12f, r, Color(0.75f, 0.48f, 0.05f, 1.f));
    c.Circle(cx, cy, r, Color(1.f, 0.8f, 0.15f, 1.f), Color(0.9f, 0.6f, 0.05f, 1.f), r * 0.16f);
    c.Text(font, "$", Color(0.85f, 0.55f, 0.05f, 1.f), cx, cy - r * 0.72f, r * 1.45f, TextAlign::Center);
}

// The knob is drawn exactly where it is given; nothing here holds it inside the ring, so the
// caller limits its travel. Rims scale with the radius but have a least width, so they stay
// visible on small sticks.
void DrawJoystick(Canvas& c, engine::Vector2 o, engine::Vector2 k, float r) {
    c.Circle(o.x, o.y, r, Color(1, 1, 1, 0.16f), Color(1, 1, 1, 0.55f), std::max(2.f, r * 0.05f));
    c.Circle(k.x, k.y, r * 0.42f, Color(1, 1, 1, 0.72f), Color(0.2f, 0.25f, 0.35f, 0.35f), std::max(1.5f, r * 0.03f));
}

}  // namespace render
