#pragma once
// How the player wants the interface shown: the language of its words, the size of its
// text, less motion and the hand the HUD is laid out for. The game sets these from its
// preferences; the renderer, the UI layout and the animated parts of the game read them.
// Nothing here changes what happens in play, only how it looks.
namespace engine {

struct UiOptions {
    static constexpr float kLargeTextScale = 1.3f;

    // 1 for normal text, kLargeTextScale for large: HUD, panels and world labels.
    inline static float textScale = 1.f;
    // No shake, bounce or bob, and cuts or short fades instead of long cinematics.
    inline static bool reducedMotion = false;
    // The screen canvases mirrored left to right: buttons on the left, money on the right.
    inline static bool leftHanded = false;

    static void Reset() {
        textScale = 1.f;
        reducedMotion = false;
        leftHanded = false;
    }
};

}  // namespace engine
