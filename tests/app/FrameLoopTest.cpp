// The desktop loop's pacing with a scripted platform: a paused game draws once, holds the
// sound device and then waits on events, presenting nothing new until one changes the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "app/desktop/core/FrameLoop.h"
#include "engine/core/World.h"

namespace {

using desktop::Event;
using desktop::EventType;
using desktop::Key;

// One batch of events per poll, as they would have queued up since the last one; the
// script ends with a quit. WaitForEvent(-1) is where the real platform blocks: it is
// counted, and the next poll returns what woke it.
class ScriptedBackend final : public desktop::Backend {
public:
    std::deque<std::vector<Event>> batches;
    int presents = 0, blockingWaits = 0, timedWaits = 0;

    bool Open(const desktop::WindowConfig&, std::string*) override { return true; }
    void Close() override {}
    void* GlFunction(const char*) override { return nullptr; }
    bool IsGles() const override { return false; }
    void Poll(std::vector<Event>& out) override {
        if (batches.empty()) {
            out.push_back({EventType::Quit});
            return;
        }
        out = batches.front();
        batches.pop_front();
    }
    void WaitForEvent(int ms) override { ++(ms < 0 ? blockingWaits : timedWaits); }
    void Present() override { ++presents; }
    void DrawableSize(int& w, int& h) const override { w = 540, h = 960; }
    void SetFullscreen(bool) override {}
    bool IsFullscreen() const override { return false; }
    bool HasVsync() const override { return true; }
    double Seconds() const override { return clock_ += 1.0 / 60.0; }
    void Sleep(double) override {}

private:
    mutable double clock_ = 0;
};

Event KeyDown(Key k) {
    Event e{EventType::KeyDown};
    e.key = k;
    return e;
}

// A client that pauses on P and on focus loss, and records what the loop asked of it.
class Recorder final : public desktop::LoopClient {
public:
    bool manual = false, focus = false;
    int steps = 0, draws = 0, pausedDraws = 0, pauseChanges = 0;
    std::vector<bool> soundPaused;

    void HandleEvents(const std::vector<Event>& events, bool& quit, bool& redraw) override {
        for (const Event& e : events) {
            if (e.type == EventType::Quit) quit = true;
            if (e.type == EventType::KeyDown && e.key == Key::P) manual = !manual, redraw = true;
            if (e.type == EventType::FocusLost) focus = true;
            if (e.type == EventType::FocusGained) focus = false;
            if (e.type == EventType::Resized || e.type == EventType::Exposed) redraw = true;
        }
    }
    bool Paused() const override { return manual || focus; }
    void PauseChanged(bool) override { ++pauseChanges; }
    void Step(float, double) override { ++steps; }
    void SyncAudio(bool paused) override { soundPaused.push_back(paused); }
    void Draw(bool paused) override {
        ++draws;
        pausedDraws += paused;
    }
};

TEST(FrameLoop, PausedGamePresentsNothingNewUntilAnEventChangesTheView) {
    engine::World world;  // the target frame rate is the world's
    world.MakeCurrent();
    ScriptedBackend b;
    Event move{EventType::PointerMove};
    b.batches = {{}, {}, {KeyDown(Key::P)},  // two running frames, then the player pauses
                 {move}, {move}, {move},      // the mouse moves over the paused game
                 {{EventType::Exposed}},      // the window is uncovered
                 {KeyDown(Key::P)}, {}};      // and the game goes on for a frame
    Recorder r;
    desktop::RunFrameLoop(b, r);

    // Running frames: 2 before the pause, 2 after it (the resume and the last batch).
    EXPECT_EQ(r.steps, 4);
    // Paused: one picture on pausing, one for the uncovered window, none for the moves.
    EXPECT_EQ(r.pausedDraws, 2);
    EXPECT_EQ(b.presents, r.draws);
    EXPECT_EQ(b.presents, 4 + 2);
    // The loop blocked once per batch it received while paused (P, three moves, the uncovering).
    EXPECT_EQ(b.blockingWaits, 5);
    EXPECT_EQ(b.timedWaits, 0);  // never a timed wake-up: nothing is drawn while nothing happens
    EXPECT_EQ(r.pauseChanges, 2);
    // The sound device was held for each paused picture and let go when running.
    ASSERT_EQ(r.soundPaused.size(), static_cast<size_t>(r.draws));
    EXPECT_EQ(std::count(r.soundPaused.begin(), r.soundPaused.end(), true), 2);
}

TEST(FrameLoop, LosingFocusPausesLikeTheKeyAndNoGameTimePasses) {
    engine::World world;
    world.MakeCurrent();
    ScriptedBackend b;
    b.batches = {{}, {{EventType::FocusLost}}, {}, {}, {{EventType::FocusGained}}};
    Recorder r;
    desktop::RunFrameLoop(b, r);
    EXPECT_EQ(r.steps, 2);       // the first frame and the one after focus came back
    EXPECT_EQ(r.pausedDraws, 1);  // unfocused: one picture, then waiting
    EXPECT_EQ(b.blockingWaits, 3);
}

}  // namespace
