#pragma once
// The root of a tree of UI widgets. A screen canvas covers the screen with a fixed
// reference canvas; a world canvas places its widgets in the 3D world at their transforms.
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher orders are drawn over lower ones (screen canvases).
    int sortingOrder = 0;

    void Describe(Describer& d) override { d("renderMode", renderMode)("sortingOrder", sortingOrder); }

    bool IsScreenSpace() const { return renderMode != RenderMode::WorldSpace; }

    // The size screen canvases are laid out for, in canvas units.
    static Vector2 ReferenceSize() { return {1080.f, 1920.f}; }
    // The size of every screen canvas as shown: the reference size, widened (or made taller)
    // to the window's shape by the front end. Widgets keep their place relative to their
    // anchors, so a widget anchored to a corner stays in that corner, and stretched ones
    // stretch. Headless runs keep the reference size.
    static Vector2 ScreenSize() { return ScreenSizeStore(); }
    static void SetScreenSize(Vector2 size) {
        ScreenSizeStore() = {std::max(size.x, 1.f), std::max(size.y, 1.f)};
    }

private:
    static Vector2& ScreenSizeStore() {
        static Vector2 size = ReferenceSize();
        return size;
    }
};

}  // namespace engine
