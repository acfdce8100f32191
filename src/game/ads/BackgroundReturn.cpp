#include "game/ads/BackgroundReturn.h"

namespace game {

void BackgroundReturn::OnFocus(bool focused) {
    // Regaining the focus changes nothing yet: the return is when play goes on, which may
    // be later (the player's own pause was on as well).
    if (!focused) away_ = true;
}

bool BackgroundReturn::OnPause(bool paused) {
    if (paused) return false;
    const bool back = away_;
    away_ = false;
    return back;
}

}  // namespace game
