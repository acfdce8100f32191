#pragma once
// What the front end needs from the platform: a window with a GL context, its events, a
// clock, and a sound device. SDL2 + OpenAL implement it on desktop; a web or phone build
// brings its own.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

struct WindowConfig {
    std::string title = "Snackyard";
    int width = 540;   // logical size; the drawable may be larger on high-DPI screens
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;  // screenshots: no window on screen
    int msaa = 4;         // samples per pixel wanted (falls back to none)
    // Software renderers pay dearly for multisampling: without this they get none.
    bool msaaOnSoftware = false;
};

enum class Key { Unknown, Up, Down, Left, Right, W, A, S, D, Escape, F3, F11, F12, Space, P };

enum class EventType {
    Quit,
    FocusLost,
    FocusGained,
    Resized,
    Exposed,      // the window was uncovered: what it showed must be drawn again
    PointerDown,  // mouse button or finger, in drawable pixels from the top-left
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    Stick,  // a gamepad's left stick, x right, y up, each -1..1
};

struct Event {
    EventType type = EventType::Quit;
    int pointer = 0;  // 0 for the mouse, 1 + finger index for touches
    float x = 0, y = 0;
    Key key = Key::Unknown;
    bool repeat = false;
};

class Backend {
public:
    virtual ~Backend() = default;
    // False with the reason when there is no window to be had (no display, no GL context).
    virtual bool Open(const WindowConfig& config, std::string* error) = 0;
    virtual void Close() = 0;
    // Looks up a GL function of the current context.
    virtual void* GlFunction(const char* name) = 0;
    virtual bool IsGles() const = 0;
    virtual void Poll(std::vector<Event>& out) = 0;
    // Sleeps until an event arrives or `ms` have passed; a negative `ms` waits for as long as
    // it takes (a paused game).
    virtual void WaitForEvent(int ms) = 0;
    virtual void Present() = 0;
    virtual void DrawableSize(int& w, int& h) const = 0;
    virtual void SetFullscreen(bool on) = 0;
    virtual bool IsFullscreen() const = 0;
    virtual bool HasVsync() const = 0;
    virtual double Seconds() const = 0;
    virtual void Sleep(double seconds) = 0;
};

struct Pcm {
    int sampleRate = 44100;
    std::vector<int16_t> samples;  // mono
    bool loop = false;
};

// One playing sound, as the game's audio state describes it this frame.
struct Voice {
    uint64_t id = 0;         // stable per sound source
    std::string clip;        // a name the device was given with AddClip
    bool playing = false;
    bool paused = false;      // held where it is, resumed (not restarted) when this clears
    bool loop = false;
    float pitch = 1.f;
    float volume = 1.f;
    uint32_t startCount = 0;  // bumps each time the source is (re)started: play again from the top
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // False (with the reason) when there is no usable output; the game then runs silent.
    virtual bool Open(std::string* why) = 0;
    virtual void AddClip(const std::string& name, const Pcm& pcm) = 0;
    // Starts, restarts, re-pitches and stops sources to match; sources not listed stop.
    virtual void Sync(const std::vector<Voice>& voices) = 0;
    virtual void SetPaused(bool paused) = 0;
};

std::unique_ptr<Backend> CreateSdlBackend();
std::unique_ptr<AudioDevice> CreateOpenAlDevice();

}  // namespace desktop
