#pragma once
// The application's own life, as the platform reports it: sent to the background and
// back (pause), and quitting. The front ends report them; services listen.
#include <functional>

namespace sdk {

struct AppEvents {
    // Listener ids for Remove.
    static int AddPauseListener(std::function<void(bool paused)> fn);
    static int AddQuitListener(std::function<void()> fn);
    static void Remove(int id);

    // The app went to the background (true) or came back (false).
    static void NotifyPause(bool paused);
    // The app is quitting: the desktop window closes, a headless run ends.
    static void NotifyQuit();
};

}  // namespace sdk
