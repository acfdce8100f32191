#include "app/desktop/core/SceneView.h"

#include <algorithm>

#include "app/desktop/core/EdgeArrow.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Strings.h"
#include "engine/visual/Camera.h"
#include "render/Gl.h"
#include "render/Overlay.h"
#include "render/UiPainter.h"

namespace desktop {

bool SceneView::Init(void* (*lookup)(const char*), bool gles, std::string* error) {
    if (!renderer_.Init(lookup, gles, error)) return false;
    bool anyFont = false;
    // The |= tries every default file even after one has loaded, and a single success is enough.
    // With none, Init still returns true and the game runs without text.
    for (const std::string& f : render::Font::DefaultFontFiles()) anyFont |= font_.Load(f);
    if (!anyFont) engine::Log::Warning("snackyard: no font found (install fonts-quicksand); text is not drawn");
    return true;
}

void SceneView::Draw(engine::World& world, int width, int height, const SceneHooks& hooks, const Extras& extras) {
    if (width <= 0 || height <= 0) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The UI is laid out for a 540 x 960 portrait view and scaled to fit.
    const float scale = std::min(w / 540.f, h / 960.f);

    engine::GatherVisuals(world, frame_, static_cast<float>(world.time.time));
    render::View view;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) cam = world.FindObjectOfType<engine::Camera>();
    if (cam) {
        view.view = cam->ViewMatrix();
        view.projection = cam->ProjectionMatrix(w / h);
        view.background = cam->backgroundColor;
        view.bottomInset = cam->BottomInset();
    }
    renderer_.BeginFrame(width, height, view.background);
    // The device draws the shadow map while the CPU lays out the 2D layers.
    renderer_.PrepareWorld(frame_, view);

    // Panels and labels standing in the world: behind whatever stands in front of them.
    worldCanvas_.Begin(w, h);
    if (font_.loaded()) {
        // Never less legible than the HUD's caption at this window's UI scale.
        const float minLabel = render::kMinLabelCanvasUnits * render::UiView::Fit(w, h).scale;
        render::PaintWorldCanvases(world, worldCanvas_, font_, view, minLabel);
        render::DrawWorldLabels(worldCanvas_, font_, frame_.labels, view, minLabel);
        render::PaintWorldTexts(world, worldCanvas_, font_, view, minLabel);
    }

    canvas_.Begin(w, h);
    // The strip the camera keeps clear for the banner: the world ends above it.
    if (cam && cam->BottomInset() > 0.f)
        canvas_.RoundRect({0.f, h * (1.f - cam->BottomInset()), w, h * cam->BottomInset() + 1.f},
                          {0.06f, 0.06f, 0.08f, 1.f}, 0.f);
    if (font_.loaded()) {
        if (render::HasScreenUi(world))
            render::PaintScreenUi(world, canvas_, font_, render::UiView::Fit(w, h), {extras.pressed});
    }
    if (hooks.guideTarget && cam) {
        // The guide's target out of view: an arrow at the edge, beside the HUD's buttons and
        // panels; none while a panel covers the screen.
        if (std::optional<engine::Vector3> target = hooks.guideTarget()) {
            const render::ScreenUiCover cover = render::CoverOf(world, render::UiView::Fit(w, h));
            const engine::Vector2 p = ClipToScreen(view.projection * view.view * engine::Vector4(*target, 1.f), w, h);
            const float margin = EdgeArrowMargin(scale);
            std::optional<EdgeArrowPlace> place;
            if (!cover.modal) place = EdgeArrow(p, w, h, margin);
            if (place) place = EdgeArrowClearOf(*place, p, cover.widgets, w, h, margin, scale);
            if (place) DrawEdgeArrow(canvas_, *place, scale, static_cast<float>(world.time.unscaledTime));
        }
    }
    if (hooks.drawOverlay && font_.loaded()) hooks.drawOverlay(canvas_, font_, scale);
    if (!extras.stats.empty() && font_.loaded()) {
        const float line = 20.f * scale;
        const float lines = 1.f + static_cast<float>(std::count(extras.stats.begin(), extras.stats.end(), '\n'));
        canvas_.Text(font_, extras.stats, {1, 1, 0.6f, 1}, w - 8.f * scale, h - 10.f * scale - line * lines, line,
                     render::TextAlign::Right, 0.f, {0, 0, 0, 0.8f}, 2.f * scale);
    }
    const VirtualJoystick* stick = extras.stick;
    if (stick && stick->touching()) render::DrawJoystick(canvas_, stick->origin(), stick->knob(), stick->radius());
    if (extras.paused) {
        canvas_.RoundRect({0, 0, w, h}, {0.05f, 0.07f, 0.12f, 0.45f}, 0.f);
        if (font_.loaded()) {
            canvas_.Text(font_, engine::Strings::Translate("Paused"), {1, 1, 1, 1}, w * 0.5f, h * 0.45f, 64.f * scale, render::TextAlign::Center,
                         0.f, {0, 0, 0, 0.6f}, 3.f * scale);
            if (!extras.pauseHint.empty())
                canvas_.Text(font_, engine::Strings::Translate(extras.pauseHint), {1, 1, 1, 1}, w * 0.5f, h * 0.45f + 80.f * scale, 30.f * scale,
                             render::TextAlign::Center, 0.f, {0, 0, 0, 0.6f}, 2.f * scale);
        }
    }
    if (!extras.notice.empty() && font_.loaded()) {
        // A banner below the HUD and its buttons.
        const float pad = 10.f * scale, size = 22.f * scale, width = std::min(w - 2.f * pad, 760.f * scale);
        const float x = (w - width) * 0.5f, y = h * 0.27f;
        // A file's path is one long word: it breaks at its slashes to stay in the box.
        const std::string notice = render::BreakLongWords(font_, extras.notice, size, width - 2.f * pad);
        render::TextLayout probe = render::LayoutText(font_, notice, {1, 1, 1, 1}, 0.f, 0.f, size,
                                                      render::TextAlign::Left, width - 2.f * pad, false);
        canvas_.RoundRect({x, y, width, probe.height + 2.f * pad}, {0.55f, 0.1f, 0.08f, 0.92f}, 12.f * scale);
        canvas_.Text(font_, notice, {1, 1, 1, 1}, w * 0.5f, y + pad, size, render::TextAlign::Center,
                     width - 2.f * pad, {0, 0, 0, 0}, 0.f, false);
    }
    renderer_.DrawWorld(frame_, view);
    renderer_.DrawCanvas(worldCanvas_, font_, !labelsOverAll);
    renderer_.DrawCanvas(canvas_, font_);
    texts_ = worldCanvas_.texts();
    firstUiText_ = texts_.size();
    texts_.insert(texts_.end(), canvas_.texts().begin(), canvas_.texts().end());
}

void SceneView::Finish() { gl::Finish(); }

}  // namespace desktop
