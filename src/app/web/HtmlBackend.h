#pragma once
// The Backend of the page: a WebGL2 canvas ("#canvas"), its touches, mouse and keys, the
// window's size, and the page being hidden or losing focus as the game's focus loss.
#include <emscripten/html5.h>

#include <functional>
#include <vector>

#include "app/desktop/core/Backend.h"

namespace web {

class HtmlBackend final : public desktop::Backend {
public:
    HtmlBackend() = default;
    ~HtmlBackend() override;

    bool Open(const desktop::WindowConfig& config, std::string* error) override;
    void Close() override;
    void* GlFunction(const char* name) override;
    bool IsGles() const override { return true; }  // WebGL2 is OpenGL ES 3.0
    void Poll(std::vector<desktop::Event>& out) override;
    void WaitForEvent(int) override {}
    void Present() override {}  // the browser shows the frame when the callback returns
    void DrawableSize(int& w, int& h) const override;
    void SetFullscreen(bool on) override;
    bool IsFullscreen() const override;
    bool HasVsync() const override { return true; }
    double Seconds() const override;
    void Sleep(double) override {}

    // Told of each event as it arrives (the page runs a frame at once when it is hidden,
    // since no animation frame comes while it is).
    double PixelRatio() const { return ratio_; }  // drawable pixels per CSS pixel

    void SetEventListener(std::function<void(const desktop::Event&)> f) { onEvent_ = std::move(f); }

private:
    void FitCanvas();
    void Push(const desktop::Event& e);
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* e, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* e, void* self);

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::vector<desktop::Event> queue_;
    std::function<void(const desktop::Event&)> onEvent_;
    int width_ = 0, height_ = 0;
    double ratio_ = 1.0;  // drawable pixels per CSS pixel
    bool mouseDown_ = false;
};

}  // namespace web
