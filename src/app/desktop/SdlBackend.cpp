// The SDL2 window, GL context and input behind the Backend interface.
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <string>

#include "app/desktop/core/Backend.h"
#include "engine/log/Log.h"

namespace desktop {

namespace {

// Matches the letter a key gives in the current layout, not its place on the keyboard. Translate
// drops a key that comes back as Unknown.
Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_F3: return Key::F3;
        case SDLK_F11: return Key::F11;
        case SDLK_F12: return Key::F12;
        case SDLK_SPACE: return Key::Space;
        case SDLK_p: return Key::P;
        default: return Key::Unknown;
    }
}

// Owns the window, the GL context and one game controller. Open creates them, Poll runs SDL's
// events through Translate, which gives positions in drawable pixels, and Close releases them.
// Calls on the window need a successful Open first.
class SdlBackend final : public Backend {
public:
    ~SdlBackend() override { Close(); }

    bool Open(const WindowConfig& c, std::string* error) override {
#ifdef SDL_HINT_WINDOWS_DPI_AWARENESS
        SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");  // sharp on scaled Windows screens
#endif
        // Runs before SDL_Init because it may choose the video driver through a hint, which SDL
        // reads while starting up.
        if (std::string why = NoDisplay(c); !why.empty()) {
            *error = why;
            return false;
        }
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
            *error = SDL_GetError();
            return false;
        }
        // Set at once, so that Close shuts SDL down on the failures that follow.
        inited_ = true;
        // A display that is named but cannot be reached makes SDL fall back to drawing
        // nowhere as well.
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string drv = driver ? driver : "";
        // A hidden window or a driver named in the environment may draw nowhere on purpose, so
        // those cases pass.
        if (!c.hidden && !std::getenv("SDL_VIDEODRIVER") && (drv == "offscreen" || drv == "dummy")) {
            const char* display = std::getenv("DISPLAY");
            *error = "no display could be opened" +
                     (display && *display ? " (DISPLAY is " + std::string(display) + ")" : std::string()) +
                     "; only SDL's " + drv + " driver answered, which shows nothing";
            Close();
            return false;
        }
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (c.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (c.hidden) flags |= SDL_WINDOW_HIDDEN;
        // Desktop GL 3.3 core first, then OpenGL ES 3.0.
        struct Try {
            int profile, major, minor;
            bool gles;
        };
        Try tries[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
        // SNACK_GL=es tries OpenGL ES first (to check the renderer on the phone's API).
        if (const char* api = std::getenv("SNACK_GL"); api && std::string(api) == "es") std::swap(tries[0], tries[1]);
        // With msaa 4 the order is 4 samples on the first API, 4 on the second, then none on the
        // first and none on the second. Multisampling is thus given up only after both APIs
        // refused it.
        for (int samples : {c.msaa, 0}) {
            for (const Try& t : tries) {
                // SDL keeps attributes between attempts, so they are cleared before the next set.
                SDL_GL_ResetAttributes();
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, t.profile);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, t.major);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, t.minor);
                SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
                SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
                SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
                SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
                // The window is made anew for each attempt, because its pixel format comes from
                // the attributes in force when it is created.
                window_ = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.width,
                                           c.height, flags);
                if (!window_) continue;
                context_ = SDL_GL_CreateContext(window_);
                if (context_) {
                    gles_ = t.gles;
                    break;
                }
                SDL_DestroyWindow(window_);
                window_ = nullptr;
            }
            if (context_) break;
        }
        if (!context_) {
            *error = std::string("no OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError();
            return false;
        }
        // IsSoftware asks GL for the renderer's name, which needs a current context.
        SDL_GL_MakeCurrent(window_, context_);
        // Software renderers pay for multisampling on the processor. The second Open has msaa 0,
        // so this test fails there and the call does not repeat itself further.
        if (c.msaa > 0 && !c.msaaOnSoftware && IsSoftware()) {
            // Start again without multisampling.
            Close();
            WindowConfig plain = c;
            plain.msaa = 0;
            return Open(plain, error);
        }
        // Records whether the driver accepted the swap interval, not just what was asked for, so
        // HasVsync can be false despite the setting.
        vsync_ = c.vsync && (SDL_GL_SetSwapInterval(1) == 0);
        if (!c.vsync) SDL_GL_SetSwapInterval(0);
        // The first controller that opens is kept and the rest are passed over.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i) && !pad_) pad_ = SDL_GameControllerOpen(i);
        return true;
    }

    // Releases in the reverse order of creation. Each member is cleared afterwards, so a second
    // call does nothing; that matters because Open calls it before a retry and the destructor
    // calls it again.
    void Close() override {
        if (pad_) SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        if (context_) SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (inited_) SDL_Quit();
        inited_ = false;
    }

    void* GlFunction(const char* name) override { return SDL_GL_GetProcAddress(name); }
    bool IsGles() const override { return gles_; }

    // Appends to the caller's list without clearing it.
    void Poll(std::vector<Event>& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e, out);
    }

    // Passing no event leaves the one that ended the wait in the queue, where Poll finds it. A
    // negative time waits without limit.
    void WaitForEvent(int ms) override {
        if (ms < 0) SDL_WaitEvent(nullptr);
        else SDL_WaitEventTimeout(nullptr, ms);
    }
    void Present() override { SDL_GL_SwapWindow(window_); }

    void DrawableSize(int& w, int& h) const override { SDL_GL_GetDrawableSize(window_, &w, &h); }

    // A window manager makes the window cover the screen. Without one (a bare X server) SDL
    // believes the window grew while it kept its size, and a frame drawn at the believed
    // size would show cropped; the window is then made to cover the display itself, and
    // left as it was if even that does not take.
    void SetFullscreen(bool on) override {
        // Asking for the present state does nothing; otherwise a second "on" would overwrite the
        // remembered window place with the fullscreen one.
        if (on == IsFullscreen()) return;
        if (!on) {
            // Leaving has to undo the way fullscreen was entered: by hand through Uncover, or
            // through SDL.
            if (covering_) Uncover();
            else SDL_SetWindowFullscreen(window_, 0);
            if (!SizeTook()) SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            return;
        }
        // Saved before anything changes, since Uncover and the way back both rely on it.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (SizeTook()) return;
        // SDL's own fullscreen is taken back first, so that the borderless window starts from a
        // normal one.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_Rect display;
        // The display index is negative when SDL cannot tell, and the first display is used then.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
            Uncover();
            return;
        }
        // Set before the size check, so that IsFullscreen agrees while the window covers the
        // display; Uncover clears it if the size does not take.
        covering_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        if (!SizeTook()) {
            engine::Log::Warning("snackyard: fullscreen is not available here; the window stays as it was");
            Uncover();
        }
    }
    bool IsFullscreen() const override {
        return covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    bool HasVsync() const override { return vsync_; }
    // The counter has no fixed starting point, so only differences between two readings mean
    // something.
    double Seconds() const override {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    // Whole milliseconds, rounded down: 0.0169 s sleeps for 16 ms and 0.0005 s for 0. A negative
    // time becomes 0, as converting it to an unsigned number would not give a usable delay.
    void Sleep(double s) override { SDL_Delay(static_cast<Uint32>(std::max(0.0, s * 1000.0))); }

private:
    // Serves both leaving the hand-made fullscreen and backing out of a failed attempt, so it
    // needs windowed_ filled beforehand.
    void Uncover() {
        covering_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }

    // The size of the window on the X server itself, where it can be asked; false elsewhere.
    bool ServerSize(int& w, int& h) const {
        using GetGeometry = int (*)(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*,
                                    unsigned*, unsigned*);
        // Loading the X library at run time spares the program a link dependency on it. The
        // statics make the lookup happen once, and a missing library leaves get null, so the
        // function answers false from then on.
        static void* lib = SDL_LoadObject("libX11.so.6");
        static auto get = lib ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(lib, "XGetGeometry")) : nullptr;
        SDL_SysWMinfo info;
        // SDL checks this version before filling info, so it has to be written before the call
        // below.
        SDL_VERSION(&info.version);
        // Under another window system, such as Wayland, the union holds no X11 fields, so they are
        // read only after this test.
        if (!get || !SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return false;
        unsigned long root = 0;
        int x = 0, y = 0;
        unsigned sw = 0, sh = 0, border = 0, depth = 0;
        // XGetGeometry returns zero when it fails.
        if (!get(info.info.x11.display, info.info.x11.window, &root, &x, &y, &sw, &sh, &border, &depth)) return false;
        w = static_cast<int>(sw);
        h = static_cast<int>(sh);
        return true;
    }

    // Whether the window really has the size SDL believes, waiting a moment for a window
    // manager to carry the change out. True where the server cannot be asked.
    bool SizeTook() const {
        // The size is checked at 0, 10, 20 and so on up to 500 ms, so a window that fits at once
        // costs no delay and one that does not holds the caller for about half a second.
        for (int waited = 0;; waited += 10) {
            SDL_PumpEvents();  // the events stay queued for the frame loop
            int w = 0, h = 0, sw = 0, sh = 0;
            SDL_GetWindowSize(window_, &w, &h);
            // Both sizes are read again on each round, because pumping events can change what SDL
            // believes as well.
            if (!ServerSize(sw, sh) || (sw == w && sh == h)) return true;
            if (waited >= 500) return false;
            SDL_Delay(10);
        }
    }

    // Without a display SDL falls back to drawing nowhere: a window nobody can see. Say so
    // instead, unless the caller asked for no visible window (screenshots) or chose a video
    // driver itself (SDL_VIDEODRIVER=offscreen).
    static std::string NoDisplay(const WindowConfig& c) {
#if defined(__linux__) || defined(__FreeBSD__)
        // A variable that is set but empty counts as not set.
        auto set = [](const char* name) {
            const char* v = std::getenv(name);
            return v && *v;
        };
        if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return "";
        // A screenshot needs no display, so SDL is pointed at its offscreen driver and the empty
        // answer lets Open go on.
        if (c.hidden) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            return "";
        }
        return "no display found (DISPLAY and WAYLAND_DISPLAY are not set); start it from a desktop session, or "
               "take a screenshot without one with --screenshot";
#else
        (void)c;
        return "";
#endif
    }

    // Looks for known software renderers within the GL renderer's name, so a longer name such as
    // "llvmpipe (LLVM ...)" still matches. If no name can be had, the answer is false and
    // multisampling stays.
    bool IsSoftware() {
        using GetString = const unsigned char* (*)(unsigned);
        auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* r = get ? get(0x1F01) : nullptr;  // GL_RENDERER
        std::string name = r ? reinterpret_cast<const char*>(r) : "";
        for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
            if (name.find(soft) != std::string::npos) return true;
        return false;
    }

    // Window coordinates -> drawable pixels (they differ on high-DPI screens).
    void ToPixels(float& x, float& y) const {
        int ww, wh, dw, dh;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        if (ww > 0 && wh > 0) {
            x *= static_cast<float>(dw) / ww;
            y *= static_cast<float>(dh) / wh;
        }
    }

    // Turns one SDL event into at most one of ours: a case that breaks reaches the push at the
    // end, while one that returns drops the event.
    void Translate(const SDL_Event& e, std::vector<Event>& out) {
        Event ev;
        switch (e.type) {
            case SDL_QUIT: ev.type = EventType::Quit; break;
            case SDL_WINDOWEVENT:
                // Losing focus and being minimised give the same event, so one minimise can
                // deliver FocusLost twice in a row.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    ev.type = EventType::FocusLost;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    ev.type = EventType::FocusGained;
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    ev.type = EventType::Resized;
                else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    ev.type = EventType::Exposed;
                else
                    return;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse events made from touches are dropped, as the finger cases below already
                // report them; so are the buttons other than the left.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::PointerDown : EventType::PointerUp;
                ev.x = static_cast<float>(e.button.x);
                ev.y = static_cast<float>(e.button.y);
                ToPixels(ev.x, ev.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) return;
                ev.type = EventType::PointerMove;
                ev.x = static_cast<float>(e.motion.x);
                ev.y = static_cast<float>(e.motion.y);
                ToPixels(ev.x, ev.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                ev.type = e.type == SDL_FINGERDOWN ? EventType::PointerDown
                          : e.type == SDL_FINGERUP ? EventType::PointerUp
                                                   : EventType::PointerMove;
                int dw, dh;
                SDL_GL_GetDrawableSize(window_, &dw, &dh);
                // Finger numbers start at 1, so 0 is not used for a finger. Only the low 16 bits
                // of the id count: id 0 gives 1, and 0x10002 gives 3.
                ev.pointer = 1 + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
                // SDL gives touches as a share of the window, so they scale straight to pixels
                // without ToPixels: 0.5 on a drawable 1600 wide is 800.
                ev.x = e.tfinger.x * dw;
                ev.y = e.tfinger.y * dh;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Tested before the key is mapped, since MapKey does not know Q and the press
                // would be dropped.
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
                    ev.type = EventType::Quit;  // Ctrl+Q, as closing the window
                    break;
                }
                ev.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
                ev.key = MapKey(e.key.keysym.sym);
                ev.repeat = e.key.repeat != 0;
                if (ev.key == Key::Unknown) return;
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For an added device, which is a device index, as SDL_GameControllerOpen expects;
                // for a removed one it is an instance id, hence the different comparison below.
                if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
                return;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad_ && SDL_GameControllerGetJoystick(pad_) &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                    SDL_GameControllerClose(pad_);
                    pad_ = nullptr;
                    // A pad that is gone sends no more axis events, so a Stick event with default
                    // values follows its removal in place of the last reading.
                    out.push_back({EventType::Stick});
                }
                return;
            case SDL_CONTROLLERAXISMOTION:
                // Moving one axis reports both, so a Stick event carries the whole position.
                if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
                ev.type = EventType::Stick;
                ev.x = SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.f;
                // SDL counts downwards as positive, so the sign is turned to make up positive. The
                // raw range is -32768 to 32767, so a full push up gives about 1.00003, slightly
                // above 1.
                ev.y = -SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.f;
                break;
            default: return;
        }
        out.push_back(ev);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_GameController* pad_ = nullptr;
    bool inited_ = false;
    bool gles_ = false;
    bool vsync_ = false;
    bool covering_ = false;   // fullscreen made by hand: a borderless window over the display
    SDL_Rect windowed_{0, 0, 0, 0};  // where the window was before fullscreen
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace desktop
