#pragma once
// The simulated network's full-screen advertisements on the desktop: the game dimmed
// under a card that says what is shown and counts down, then a close button. While it is
// up it takes every new press, so neither the stick nor the game's buttons react; the
// game itself stands still because the ad gateway stops its time.
#include <set>

#include "app/desktop/core/SceneHooks.h"

namespace sdk {
class SimulatedAdNetwork;
}

namespace desktop {

class AdOverlay {
public:
    // Draws nothing while no advertisement is on screen.
    void Draw(render::Canvas& canvas, render::Font& font, float scale);
    // True when the press (or the drag and release of one it took) was the overlay's.
    bool Pointer(int pointer, float x, float y, PointerPhase phase);

    // Where the parts are for a view of `w` x `h` pixels.
    static render::Rect Card(float w, float h, float scale);
    static render::Rect CloseButton(float w, float h, float scale);

private:
    std::set<int> taken_;
    float w_ = 0, h_ = 0, scale_ = 1;
};

// Hooks the overlay into a scene's front-end hooks (drawOverlay, overlayPointer).
void AttachAdOverlay(SceneHooks& hooks);

}  // namespace desktop
