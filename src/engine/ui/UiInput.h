#pragma once
// Touches on the screen canvases: which widget is under a point, and clicking it. The
// front end and the autoplay bot call Tap with a point in canvas coordinates.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;
class Graphic;
class Button;

struct UiInput {
    // Screen canvases of the world that are shown, bottom first (sortingOrder, then creation).
    static std::vector<class Canvas*> ScreenCanvases(World& world);
    // The topmost shown raycast target under `p` (later siblings lie over earlier ones,
    // higher canvases over lower ones), or nullptr.
    static Graphic* Raycast(World& world, const Vector2& p);
    // The button that a touch at `p` reaches: the first button at or above the topmost
    // target. A touch stops on the target even when no button takes it.
    static Button* ButtonAt(World& world, const Vector2& p);
    // Clicks that button; true when its listeners ran.
    static bool Tap(World& world, const Vector2& p);
};

}  // namespace engine
