#pragma once
// The hidden window and scene view that the screenshot checks draw into, without a display
// when there is none (SDL's offscreen driver on Mesa's software renderer).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/desktop/core/Backend.h"
#include "app/desktop/core/SceneView.h"
#include "engine/log/Log.h"

namespace shots {

inline desktop::Backend* g_backend = nullptr;

// Opens the window (`width` x `height`, multisampled on a software renderer when `msaa`) and
// the view with its font; false, with a message under `who`, when any of them is missing.
inline bool OpenOffscreen(const char* who, int width, int height, bool msaa, std::unique_ptr<desktop::Backend>& backend,
                          desktop::SceneView& sv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Log::SetConsoleEnabled(false);
    backend = desktop::CreateSdlBackend();
    desktop::WindowConfig wc;
    wc.width = width;
    wc.height = height;
    wc.hidden = true;
    wc.vsync = false;
    wc.msaaOnSoftware = msaa;
    std::string error;
    if (!backend->Open(wc, &error)) {
        std::fprintf(stderr, "%s: no window: %s\n", who, error.c_str());
        return false;
    }
    g_backend = backend.get();
    if (!sv.Init([](const char* n) { return g_backend->GlFunction(n); }, backend->IsGles(), &error)) {
        std::fprintf(stderr, "%s: %s\n", who, error.c_str());
        return false;
    }
    if (!sv.font().loaded()) {
        std::fprintf(stderr, "%s: no font (install fonts-quicksand): text cannot be checked\n", who);
        return false;
    }
    return true;
}

}  // namespace shots
