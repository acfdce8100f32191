/*
 * Follows one press on the screen UI from Down through Move to Up or Cancel. Down claims the
 * pointer when a graphic lies under it, even without a clickable button, and other pointers are
 * refused until it is released. Up leaves the point of a successful click for TakeClick.
 */
#include "app/desktop/core/UiRouter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiInput.h"
#include "render/UiPainter.h"

namespace desktop {

bool UiRouter::Down(engine::World& world, int pointer, float x, float y, float w, float h) {
    if (pointer_ >= 0) return false;
    const engine::Vector2 p = render::UiView::Fit(w, h).ToCanvas(x, y);
    engine::Graphic* target = engine::UiInput::Raycast(world, p);
    if (!target) return false;
    pointer_ = pointer;
    engine::Button* b = engine::UiInput::ButtonAt(world, p);
    button_.Reset(b && b->IsClickable() ? b : nullptr);
    over_ = static_cast<bool>(button_);
    return true;
}

void UiRouter::Move(engine::World& world, int pointer, float x, float y, float w, float h) {
    if (pointer != pointer_ || !button_) return;
    // Dragging off the button and back on makes it look pressed again.
    over_ = engine::UiInput::ButtonAt(world, render::UiView::Fit(w, h).ToCanvas(x, y)) == button_.get();
}

bool UiRouter::Up(engine::World& world, int pointer, float x, float y, float w, float h) {
    if (pointer != pointer_) return false;
    // Taken before the reset, so the press is already over when Click runs. The hit is tested
    // afresh at the release point, not read from over_.
    engine::Button* b = button_.get();
    pointer_ = -1;
    button_.Reset();
    over_ = false;
    const engine::Vector2 p = render::UiView::Fit(w, h).ToCanvas(x, y);
    if (b && engine::UiInput::ButtonAt(world, p) == b && b->Click()) click_ = p;
    return true;
}

void UiRouter::Cancel() {
    pointer_ = -1;
    button_.Reset();
    over_ = false;
}

const engine::Button* UiRouter::pressed() const { return over_ ? button_.get() : nullptr; }

}  // namespace desktop
