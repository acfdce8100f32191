#pragma once
// The application's own life, as the platform reports it: the game stopped and going on
// (pause), its window losing and regaining the focus (on a phone: sent to the background
// and back), and quitting. The front ends report them; services listen.
#include <functional>

namespace sdk {

struct AppEvents {
    // Listener ids for Remove.
    static int AddPauseListener(std::function<void(bool paused)> fn);
    static int AddQuitListener(std::function<void()> fn);
    static int AddFocusListener(std::function<void(bool focused)> fn);
    static void Remove(int id);

    // The game stopped (true) or went on (false): the player's pause or the lost focus.
    static void NotifyPause(bool paused);
    // The window lost the focus or was minimised (false), or has it again (true). A front
    // end tells this before the pause that follows from it.
    static void NotifyFocus(bool focused);
    // The app is quitting: the desktop window closes, a headless run ends.
    static void NotifyQuit();
};

}  // namespace sdk
