#include "app/desktop/core/EdgeArrow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/UiOptions.h"

namespace desktop {

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kHeadLength = 46.f;  // at UI scale 1
constexpr float kBounce = 16.f;
constexpr float kHeadShare = 0.15f;  // of a full turn: the head's opening angle
constexpr float kTailLength = 58.f;  // the dots behind the head, to the far side of the last

// Clockwise from 12 o'clock with y down, as the canvas measures fills.
float ClockAngle(engine::Vector2 d) {
    float a = std::atan2(d.x, -d.y);
    return a < 0.f ? a + 2.f * kPi : a;
}

// A wedge with its point at `tip`, opening backwards along -direction.
void Head(render::Canvas& c, engine::Vector2 tip, engine::Vector2 direction, float length, float share,
          const engine::Color& color) {
    float start = ClockAngle(-direction) - share * kPi;
    if (start < 0.f) start += 2.f * kPi;
    c.RadialFill({tip.x - length, tip.y - length, 2.f * length, 2.f * length}, color, share, length, start);
}
}  // namespace

std::optional<EdgeArrowPlace> EdgeArrow(engine::Vector2 p, float viewW, float viewH, float margin) {
    if (viewW <= 0.f || viewH <= 0.f) return std::nullopt;
    if (p.x >= 0.f && p.x <= viewW && p.y >= 0.f && p.y <= viewH) return std::nullopt;
    const engine::Vector2 centre{viewW * 0.5f, viewH * 0.5f};
    const engine::Vector2 d = p - centre;
    const float halfW = std::max(0.f, viewW * 0.5f - margin), halfH = std::max(0.f, viewH * 0.5f - margin);
    const float inf = std::numeric_limits<float>::infinity();
    const float tx = d.x != 0.f ? halfW / std::abs(d.x) : inf;
    const float ty = d.y != 0.f ? halfH / std::abs(d.y) : inf;
    const float t = std::min(tx, ty);
    return EdgeArrowPlace{centre + d * t, glm::normalize(d)};
}

engine::Vector2 ClipToScreen(const engine::Vector4& clip, float viewW, float viewH) {
    if (clip.w > 1e-6f) {
        const float x = clip.x / clip.w, y = clip.y / clip.w;
        return {(x * 0.5f + 0.5f) * viewW, (0.5f - y * 0.5f) * viewH};
    }
    // Behind the camera: the side it lies toward, far away.
    engine::Vector2 d{clip.x, -clip.y};
    const float len = glm::length(d);
    d = len > 1e-6f ? d / len : engine::Vector2{0.f, 1.f};
    return engine::Vector2{viewW * 0.5f, viewH * 0.5f} + d * (4.f * (viewW + viewH));
}

float EdgeArrowMargin(float scale) { return (kBounce + 14.f) * scale; }

render::Rect EdgeArrowBounds(const EdgeArrowPlace& place, float scale) {
    const engine::Vector2 d = place.direction;
    const float len = kHeadLength * scale;
    const engine::Vector2 front = place.tip + d * ((kBounce + 6.f) * scale);
    const engine::Vector2 tail = place.tip - d * (len * 0.95f + kTailLength * scale);
    const float side = len * 0.55f;  // the head's half width with its outline
    const float x0 = std::min(front.x, tail.x) - side, x1 = std::max(front.x, tail.x) + side;
    const float y0 = std::min(front.y, tail.y) - side, y1 = std::max(front.y, tail.y) + side;
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<EdgeArrowPlace> EdgeArrowClearOf(const EdgeArrowPlace& place, engine::Vector2 p,
                                               const std::vector<render::Rect>& keepClear, float viewW,
                                               float viewH, float margin, float scale) {
    auto clear = [&](const EdgeArrowPlace& at) {
        const render::Rect a = EdgeArrowBounds(at, scale);
        for (const render::Rect& b : keepClear)
            if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) return false;
        return true;
    };
    if (clear(place)) return place;
    // The edge brought in by the margin, walked as one loop from the top-left corner, clockwise.
    const float x0 = margin, y0 = margin, w = std::max(0.f, viewW - 2.f * margin), h = std::max(0.f, viewH - 2.f * margin);
    const float loop = 2.f * (w + h);
    if (loop <= 0.f) return std::nullopt;
    auto pointAt = [&](float s) -> engine::Vector2 {
        s = std::fmod(std::fmod(s, loop) + loop, loop);
        if (s < w) return {x0 + s, y0};
        if ((s -= w) < h) return {x0 + w, y0 + s};
        if ((s -= h) < w) return {x0 + w - s, y0 + h};
        return {x0, y0 + h - (s - w)};
    };
    const engine::Vector2 t = place.tip;
    float start = 0.f;  // where the place lies on the loop
    if (std::abs(t.y - y0) < 0.5f) start = t.x - x0;
    else if (std::abs(t.x - (x0 + w)) < 0.5f) start = w + (t.y - y0);
    else if (std::abs(t.y - (y0 + h)) < 0.5f) start = w + h + (x0 + w - t.x);
    else start = 2.f * w + h + (y0 + h - t.y);
    const float step = 6.f * scale;
    for (float moved = step; moved <= loop * 0.5f; moved += step) {
        for (float s : {start + moved, start - moved}) {
            EdgeArrowPlace at{pointAt(s), place.direction};
            const engine::Vector2 to = p - at.tip;
            if (glm::length(to) > 1e-3f) at.direction = glm::normalize(to);
            if (clear(at)) return at;
        }
    }
    return std::nullopt;
}

void DrawEdgeArrow(render::Canvas& c, const EdgeArrowPlace& place, float scale, float seconds) {
    // Out to the edge and back, about one and a half times a second.
    // Still with reduced motion.
    const float bounce =
        engine::UiOptions::reducedMotion ? 0.f : kBounce * scale * std::abs(std::sin(seconds * kPi * 1.5f));
    const engine::Vector2 dir = place.direction;
    const engine::Vector2 tip = place.tip + dir * bounce;
    const float len = kHeadLength * scale;
    const engine::Vector2 back = tip - dir * (len * 0.95f);
    // A soft glow, a dark outline, then the bright head and a tail of dots behind it.
    const float glow = len * 0.9f;
    c.SoftRect({back.x + dir.x * len * 0.4f - glow, back.y + dir.y * len * 0.4f - glow, 2.f * glow, 2.f * glow},
               {1.f, 0.95f, 0.5f, 0.45f}, glow, 10.f * scale);
    const engine::Color ink{0.16f, 0.1f, 0.02f, 0.95f};
    const engine::Color bright{1.f, 0.84f, 0.05f, 1.f};
    const float outline = 4.f * scale;
    const float ahead = outline / std::sin(kHeadShare * kPi);
    Head(c, tip + dir * ahead, dir, len + ahead + outline, kHeadShare, ink);
    Head(c, tip, dir, len, kHeadShare, bright);
    c.Record("<icon=edge-arrow>", EdgeArrowBounds(place, scale), bright);
    for (int i = 0; i < 3; ++i) {
        const float r = (8.f - 1.5f * static_cast<float>(i)) * scale;
        const engine::Vector2 at = back - dir * ((static_cast<float>(i) * 18.f + 14.f) * scale);  // within kTailLength
        c.Circle(at.x, at.y, r, bright, ink, 2.5f * scale);
    }
}

}  // namespace desktop
