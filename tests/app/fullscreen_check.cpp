// F11 on an X server without a window manager (a bare Xvfb): the window either covers the
// display or stays as it was, and the size the game draws at is the window's real size on
// the server, so no frame is drawn cropped. Run by fullscreen_test.sh under xvfb-run; exits
// 77 (skipped) when no window can be opened.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <string>

#include "app/desktop/core/Backend.h"

namespace {

int g_failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("fullscreen_check: %s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++g_failures;
}

// The window's size as the X server has it (asked directly, not through SDL).
bool ServerSize(int& w, int& h) {
    using GetGeometry = int (*)(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*, unsigned*,
                                unsigned*);
    void* lib = SDL_LoadObject("libX11.so.6");
    auto get = lib ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(lib, "XGetGeometry")) : nullptr;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!get || !window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    unsigned long root = 0;
    int x = 0, y = 0;
    unsigned sw = 0, sh = 0, border = 0, depth = 0;
    if (!get(info.info.x11.display, info.info.x11.window, &root, &x, &y, &sw, &sh, &border, &depth)) return false;
    w = static_cast<int>(sw);
    h = static_cast<int>(sh);
    return true;
}

void Settle(desktop::Backend& b) {
    std::vector<desktop::Event> events;
    for (int i = 0; i < 30; ++i) {
        b.Poll(events);
        b.Sleep(0.01);
    }
}

// What is drawn is what is shown: the drawing size is the real one.
void CheckDrawnAsShown(desktop::Backend& b, const std::string& when, int& w, int& h) {
    int sw = 0, sh = 0;
    b.DrawableSize(w, h);
    const bool asked = ServerSize(sw, sh);
    Check(asked && w == sw && h == sh,
          when + ": drawn at " + std::to_string(w) + "x" + std::to_string(h) + ", the window is " + std::to_string(sw) +
              "x" + std::to_string(sh));
}

}  // namespace

int main() {
    auto backend = desktop::CreateSdlBackend();
    desktop::WindowConfig wc;
    wc.width = 540;
    wc.height = 960;
    wc.vsync = false;
    std::string error;
    if (!backend->Open(wc, &error)) {
        std::fprintf(stderr, "fullscreen_check: no window: %s\n", error.c_str());
        return 77;  // no display to check on: skipped
    }
    Settle(*backend);
    int w = 0, h = 0;
    CheckDrawnAsShown(*backend, "at start", w, h);
    for (int round = 1; round <= 2; ++round) {
        backend->SetFullscreen(true);
        Settle(*backend);
        CheckDrawnAsShown(*backend, "fullscreen " + std::to_string(round), w, h);
        SDL_Rect display{};
        SDL_GetDisplayBounds(0, &display);
        const bool covers = w == display.w && h == display.h;
        Check(backend->IsFullscreen() ? covers : (w == 540 && h == 960),
              "fullscreen " + std::to_string(round) + ": covers the display, or the window is as it was");
        backend->SetFullscreen(false);
        Settle(*backend);
        CheckDrawnAsShown(*backend, "back " + std::to_string(round), w, h);
        Check(w == 540 && h == 960 && !backend->IsFullscreen(), "back " + std::to_string(round) + ": the window as it was");
    }
    backend->Close();
    std::printf("fullscreen_check: %s\n", g_failures ? "FAILED" : "all checks passed");
    return g_failures ? 1 : 0;
}
