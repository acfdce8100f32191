#include "app/desktop/core/FrameLoop.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/store/WriteBehind.h"

namespace desktop {

FrameLoop::FrameLoop(Backend& backend, LoopClient& client)
    : backend_(backend), client_(client), last_(backend.Seconds()) {}

bool FrameLoop::Tick() {
    events_.clear();
    backend_.Poll(events_);
    bool quit = false, redraw = false;
    {
        engine::WriteBehind::Batch batch;  // what a tap changes goes to disk like a frame's changes
        client_.HandleEvents(events_, quit, redraw);
    }
    if (quit) return false;
    const bool paused = client_.Paused();
    if (paused != wasPaused_) {
        client_.PauseChanged(paused);
        wasPaused_ = paused;
        pausedShown_ = false;
    }
    if (paused) {
        if (!pausedShown_ || redraw) {
            client_.SyncAudio(true);
            client_.Draw(true);
            backend_.Present();
            pausedShown_ = true;
        }
        backend_.WaitForEvent(-1);
        last_ = backend_.Seconds();  // no game time passes while paused
        return true;
    }
    const double now = backend_.Seconds();
    const double frame = std::max(now - last_, 1e-4);
    last_ = now;
    client_.Step(static_cast<float>(std::min(frame, 0.25)), frame);
    client_.SyncAudio(false);
    client_.Draw(false);
    backend_.Present();
    // Hold the target frame rate ourselves when the swap does not (no vsync, a virtual
    // display, or a screen faster than the target).
    const double target = 1.0 / std::max(engine::Time::targetFrameRate(), 1);
    averageWork_ = averageWork_ * 0.9 + (backend_.Seconds() - now) * 0.1;
    if (!backend_.HasVsync() || averageWork_ < target * 0.9) {
        const double t = backend_.Seconds();
        if (now + target > t) backend_.Sleep(now + target - t);
    }
    return true;
}

void RunFrameLoop(Backend& backend, LoopClient& client) {
    FrameLoop loop(backend, client);
    while (loop.Tick()) {
    }
}

}  // namespace desktop
