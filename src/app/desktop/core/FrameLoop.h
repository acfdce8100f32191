#pragma once
// The pacing of the desktop game: poll events, step, draw, present, and hold the frame
// rate. While the game is paused (by the player or because the window lost focus) it draws
// one frame, pauses the sound device and then blocks on the window's events: it presents a
// new frame only when an event changed what is shown, so an idle game costs next to nothing.
#include <vector>

#include "app/desktop/core/Backend.h"

namespace desktop {

class LoopClient {
public:
    virtual ~LoopClient() = default;
    // The events since the last call. Sets `quit` to end the loop, `redraw` when an event
    // changed the picture of a paused game (a resize, an uncovered window, a key).
    virtual void HandleEvents(const std::vector<Event>& events, bool& quit, bool& redraw) = 0;
    virtual bool Paused() const = 0;
    // The game pauses or goes on; called once per change, before the frame that shows it.
    virtual void PauseChanged(bool paused) = 0;
    // One frame of game time (not called while paused).
    virtual void Step(float dt, double frameSeconds) = 0;
    // The sounds of this frame; `paused` holds the sound device.
    virtual void SyncAudio(bool paused) = 0;
    virtual void Draw(bool paused) = 0;
};

// The loop one pass at a time: the desktop calls Tick until it says to stop, a web page
// once per animation frame (its Backend's waits return at once; the browser paces).
class FrameLoop {
public:
    FrameLoop(Backend& backend, LoopClient& client);
    // Events, then a frame of the running game, or the paused picture when it must be
    // drawn again followed by a wait for events. False once the client asked to quit.
    bool Tick();

private:
    Backend& backend_;
    LoopClient& client_;
    std::vector<Event> events_;
    bool wasPaused_ = false;
    bool pausedShown_ = false;  // the paused picture is on screen
    double last_ = 0;
    double averageWork_ = 1.0 / 60.0;
};

// Runs until the client asks to quit.
void RunFrameLoop(Backend& backend, LoopClient& client);

}  // namespace desktop
