#include "app/desktop/core/EdgeArrow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace desktop {

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kHeadLength = 46.f;  // at UI scale 1
constexpr float kBounce = 16.f;
constexpr float kHeadShare = 0.15f;  // of a full turn: the head's opening angle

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

void DrawEdgeArrow(render::Canvas& c, const EdgeArrowPlace& place, float scale, float seconds) {
    // Out to the edge and back, about one and a half times a second.
    const float bounce = kBounce * scale * std::abs(std::sin(seconds * kPi * 1.5f));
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
    c.Record("<icon=edge-arrow>", {tip.x - len, tip.y - len, 2.f * len, 2.f * len}, bright);
    for (int i = 0; i < 3; ++i) {
        const float r = (8.f - 1.5f * static_cast<float>(i)) * scale;
        const engine::Vector2 at = back - dir * ((static_cast<float>(i) * 18.f + 14.f) * scale);
        c.Circle(at.x, at.y, r, bright, ink, 2.5f * scale);
    }
}

}  // namespace desktop
