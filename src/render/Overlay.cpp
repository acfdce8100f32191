#include "render/Overlay.h"

#include <algorithm>
#include <cmath>

namespace render {

using engine::Color;

bool ProjectToCanvas(const View& view, const engine::Vector3& world, float width, float height,
                     engine::Vector2& out) {
    glm::vec4 clip = view.projection * view.view * glm::vec4(world, 1.f);
    if (clip.w <= 1e-6f) return false;
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    if (ndc.z < -1.f || ndc.z > 1.f) return false;
    out = {(ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height};
    return true;
}

void DrawWorldLabels(Canvas& c, Font& font, const std::vector<engine::WorldLabel>& labels, const View& view) {
    // The camera's up in world space, to measure a world height on screen.
    glm::mat4 inv = glm::inverse(view.view);
    engine::Vector3 up = glm::normalize(engine::Vector3(inv[1]));
    for (const auto& l : labels) {
        engine::Vector2 p, q;
        if (!ProjectToCanvas(view, l.position, c.width(), c.height(), p)) continue;
        if (!ProjectToCanvas(view, l.position + up * l.size, c.width(), c.height(), q)) continue;
        float px = glm::length(q - p);
        if (px < 4.f) continue;
        float outline = std::clamp(px * 0.09f, 1.f, 4.f);
        c.Text(font, l.text, l.color, p.x, p.y - px * 0.5f, px, TextAlign::Center, 0.f, Color(0.1f, 0.1f, 0.15f, 0.85f),
               outline);
    }
}

void DrawCoin(Canvas& c, Font& font, float cx, float cy, float r) {
    c.Circle(cx, cy + r * 0.12f, r, Color(0.75f, 0.48f, 0.05f, 1.f));
    c.Circle(cx, cy, r, Color(1.f, 0.8f, 0.15f, 1.f), Color(0.9f, 0.6f, 0.05f, 1.f), r * 0.16f);
    c.Text(font, "$", Color(0.85f, 0.55f, 0.05f, 1.f), cx, cy - r * 0.72f, r * 1.45f, TextAlign::Center);
}

void DrawPlaceholderHud(Canvas& c, Font& font, const HudModel& hud, float s) {
    const float h = 58.f * s, x = 14.f * s, y = 14.f * s;
    const float textPx = 40.f * s;
    float tw = MeasureText(font, hud.moneyText, textPx);
    Rect panel{x, y, std::max(150.f * s, h + tw + 30.f * s), h};
    c.SoftRect({panel.x, panel.y + 4.f * s, panel.w, panel.h}, Color(0, 0, 0, 0.25f), h * 0.5f, 6.f * s);
    c.RoundRect(panel, Color(0.16f, 0.2f, 0.3f, 0.82f), h * 0.5f, Color(1, 1, 1, 0.9f), 3.f * s);
    DrawCoin(c, font, panel.x + h * 0.5f + 2.f * s, panel.cy(), h * 0.36f);
    c.Text(font, hud.moneyText, Color(1, 1, 1, 1), panel.x + h + 8.f * s, panel.cy() - textPx * 0.5f, textPx,
           TextAlign::Left, 0.f, Color(0.05f, 0.08f, 0.15f, 1.f), 2.f * s);
}

void DrawJoystick(Canvas& c, engine::Vector2 o, engine::Vector2 k, float r) {
    c.Circle(o.x, o.y, r, Color(1, 1, 1, 0.16f), Color(1, 1, 1, 0.55f), std::max(2.f, r * 0.05f));
    c.Circle(k.x, k.y, r * 0.42f, Color(1, 1, 1, 0.72f), Color(0.2f, 0.25f, 0.35f, 0.35f), std::max(1.5f, r * 0.03f));
}

}  // namespace render
