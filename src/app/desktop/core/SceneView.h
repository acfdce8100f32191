#pragma once
// Draws one frame of a world: its visual components lit and shadowed, world-space labels,
// then the UI (the game's, or the stand-in HUD), the joystick and the pause veil.
#include <string>

#include "app/desktop/core/SceneHooks.h"
#include "app/desktop/core/VirtualJoystick.h"
#include "engine/visual/VisualFrame.h"
#include "render/Canvas.h"
#include "render/Font.h"
#include "render/Renderer.h"

namespace engine {
class World;
class Button;
}  // namespace engine

namespace desktop {

class SceneView {
public:
    // Needs the GL context current; `lookup` finds GL functions.
    bool Init(void* (*lookup)(const char*), bool gles, std::string* error);
    void Shutdown() { renderer_.Shutdown(); }

    struct Extras {
        const VirtualJoystick* stick = nullptr;  // drawn while a finger holds it
        const engine::Button* pressed = nullptr; // the UI button held down
        bool paused = false;
        std::string pauseHint;  // under "Paused": how to go on
        std::string stats;      // a developer's line in the bottom-right corner (F3)
        std::string notice;     // a short line for the player at the top (a file not saved)
    };
    void Draw(engine::World& world, int width, int height, const SceneHooks& hooks, const Extras& extras);
    // Waits for the GPU to finish the frame (benchmarks).
    void Finish();

    render::Renderer& renderer() { return renderer_; }
    // For checks: the world's labels and panels drawn over everything, as if nothing stood
    // in front of them.
    bool labelsOverAll = false;
    render::Font& font() { return font_; }
    const engine::VisualFrame& frame() const { return frame_; }
    // Text drawn over the view in the last frame (labels and UI).
    const std::vector<render::TextRecord>& texts() const { return texts_; }
    // Texts from this index on belong to the UI (before it: world labels).
    size_t firstUiText() const { return firstUiText_; }

private:
    render::Renderer renderer_;
    render::Font font_;
    render::Canvas canvas_;
    render::Canvas worldCanvas_;
    size_t firstUiText_ = 0;
    std::vector<render::TextRecord> texts_;  // the world's, then the UI's
    engine::VisualFrame frame_;
};

}  // namespace desktop
