#pragma once
// When the game counts as back from the background, for the app-open ad: only after its
// window lost the focus or was minimised (on a phone: the app was sent away) and play goes
// on again. A pause of the player's own (P, Esc) that ends is not a return.
namespace game {

class BackgroundReturn {
public:
    // The window lost (false) or regained (true) the focus.
    void OnFocus(bool focused);
    // The game stopped (true) or went on (false); true when going on is a return from the
    // background.
    bool OnPause(bool paused);

private:
    bool away_ = false;  // the focus was lost since play last went on
};

}  // namespace game
