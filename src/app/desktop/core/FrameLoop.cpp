#include "app/desktop/core/FrameLoop.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/store/WriteBehind.h"

namespace desktop {

void RunFrameLoop(Backend& backend, LoopClient& client) {
    std::vector<Event> events;
    bool wasPaused = false;
    bool pausedShown = false;  // the paused picture is on screen
    double last = backend.Seconds();
    double averageWork = 1.0 / 60.0;
    for (;;) {
        events.clear();
        backend.Poll(events);
        bool quit = false, redraw = false;
        {
            engine::WriteBehind::Batch batch;  // what a tap changes goes to disk like a frame's changes
            client.HandleEvents(events, quit, redraw);
        }
        if (quit) return;
        const bool paused = client.Paused();
        if (paused != wasPaused) {
            client.PauseChanged(paused);
            wasPaused = paused;
            pausedShown = false;
        }
        if (paused) {
            if (!pausedShown || redraw) {
                client.SyncAudio(true);
                client.Draw(true);
                backend.Present();
                pausedShown = true;
            }
            backend.WaitForEvent(-1);
            last = backend.Seconds();  // no game time passes while paused
            continue;
        }
        const double now = backend.Seconds();
        const double frame = std::max(now - last, 1e-4);
        last = now;
        client.Step(static_cast<float>(std::min(frame, 0.25)), frame);
        client.SyncAudio(false);
        client.Draw(false);
        backend.Present();
        // Hold the target frame rate ourselves when the swap does not (no vsync, a virtual
        // display, or a screen faster than the target).
        const double target = 1.0 / std::max(engine::Time::targetFrameRate(), 1);
        averageWork = averageWork * 0.9 + (backend.Seconds() - now) * 0.1;
        if (!backend.HasVsync() || averageWork < target * 0.9) {
            const double t = backend.Seconds();
            if (now + target > t) backend.Sleep(now + target - t);
        }
    }
}

}  // namespace desktop
