#pragma once
// Draws the game's UI widgets (engine/ui): the screen canvases over the view, the panels
// that stand in the 3D world, and the world-space labels.
//
// Screen canvases are laid out in 1080 x 1920 reference units (origin bottom-left, y up).
// The view scales them so the reference canvas fits, and widens (or heightens) the canvas to
// the window's shape: widgets anchored to the corners sit in the window's corners, those
// anchored to the middle stay in the middle (see engine::Canvas::ScreenSize).
#include <vector>

#include "engine/core/Math.h"
#include "render/Canvas.h"
#include "render/Font.h"
#include "render/Renderer.h"

namespace engine {
class World;
class Button;
}  // namespace engine

namespace render {

struct UiView {
    float scale = 1.f;
    engine::Vector2 offset{0.f};  // pixels of the canvas's top-left corner
    engine::Vector2 size{1080.f, 1920.f};  // the canvas as shown, in canvas units

    static UiView Fit(float width, float height);
    // A pixel of the view (top-left origin) in canvas units (bottom-left origin).
    engine::Vector2 ToCanvas(float px, float py) const;
    // A canvas point in pixels of the view.
    engine::Vector2 ToPixels(const engine::Vector2& canvasPoint) const;
};

// The button held down right now (drawn pressed), if any.
struct UiPaintState {
    const engine::Button* pressed = nullptr;
};

// Also sets the screen canvases' size to the view's (engine::Canvas::SetScreenSize), so that
// touches, laid out by the same view, land where the widgets were drawn.
void PaintScreenUi(engine::World& world, Canvas& canvas, Font& font, const UiView& ui, const UiPaintState& state = {});
// Panels on world-space canvases, into a canvas drawn with the depth test. A panel whose
// smallest text would come out under `minPx` high is drawn larger about its place, so that it
// reads as well as the HUD.
void PaintWorldCanvases(engine::World& world, Canvas& canvas, Font& font, const View& view, float minPx = 0.f);
// WorldText labels (and LabelVisuals, given as the frame's labels) facing the screen.
void PaintWorldTexts(engine::World& world, Canvas& canvas, Font& font, const View& view, float minPx = 0.f);
// True when the world has a shown screen canvas (then it brings its own HUD).
bool HasScreenUi(engine::World& world);

// What the screen UI lays over the view now, for what the front end draws on top of it: a
// shown panel that covers the whole screen and takes touches is a modal (a popup on its
// dimmer, an upgrade panel, the robot menu, the loading overlay), over which nothing else
// may be drawn; `widgets` are the pixels of the other shown widgets that take touches (the
// buttons, the money bar, the special-order panel), which must stay readable.
struct ScreenUiCover {
    bool modal = false;
    std::vector<Rect> widgets;
};
ScreenUiCover CoverOf(engine::World& world, const UiView& ui);

// How an image sprite is drawn: we ship no picture files, so sprites are drawn from shapes
// and symbols chosen by words in their names ("coin", "star", "lock", ...).
enum class SpriteLook { Plain, Rounded, Pill, Circle, Ring, Coin, Symbol, Lock };
struct SpriteStyle {
    SpriteLook look = SpriteLook::Plain;
    const char* symbol = "";  // UTF-8, for Symbol
};
SpriteStyle StyleForSprite(const std::string& sprite);

}  // namespace render
