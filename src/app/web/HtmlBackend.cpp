// The browser's canvas, WebGL2 context and input behind the Backend interface
// (emscripten's html5.h). The page owns the loop: it calls the front end's Tick once per
// animation frame, so waiting and sleeping here return at once and the browser paces.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/web/HtmlBackend.h"

namespace web {

namespace {

using desktop::Event;
using desktop::EventType;
using desktop::Key;

// A CSS selector; the context, the size calls and the canvas listeners share it, so they act on
// the same element.
constexpr const char* kCanvas = "#canvas";
// Phones with a pixel ratio of 3 or more get 2: three times the pixels to fill for a
// picture the eye hardly tells apart.
constexpr double kMaxPixelRatio = 2.0;

// Compares the event's code, which names the physical key and not the letter it types, so WASD
// keeps its place on other keyboard layouts. A key missing from the table gives Unknown, which
// OnKey leaves to the browser.
Key MapKey(const char* code) {
    struct Name {
        const char* code;
        Key key;
    } names[] = {{"ArrowUp", Key::Up},   {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
                 {"KeyW", Key::W},       {"KeyA", Key::A},         {"KeyS", Key::S},         {"KeyD", Key::D},
                 {"Escape", Key::Escape}, {"F3", Key::F3},         {"Space", Key::Space},    {"KeyP", Key::P}};
    for (const Name& n : names)
        if (std::strcmp(code, n.code) == 0) return n.key;
    return Key::Unknown;
}

}  // namespace

HtmlBackend::~HtmlBackend() { Close(); }

// Creates the context, fits the canvas, then registers the input callbacks. On failure it returns
// before any callback is registered.
bool HtmlBackend::Open(const desktop::WindowConfig& c, std::string* error) {
    EmscriptenWebGLContextAttributes a;
    // Fills in the defaults first; the assignments below would be overwritten if they came before
    // it.
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    // Makes the canvas opaque, so alpha values the game writes do not let the page show through.
    a.alpha = false;
    a.depth = true;
    a.stencil = false;
    a.antialias = c.msaa > 0;
    // The browser may discard the picture once it has been shown, so a frame cannot count on the
    // pixels of the one before.
    a.preserveDrawingBuffer = false;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(kCanvas, &a);
    // Errors come back as zero or a negative value, so a valid handle is above 0; Close tests for
    // the same.
    if (context_ <= 0) {
        *error = "this browser gives no WebGL2 context";
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    // width_ and height_ start at 0 and FitCanvas yields at least 1, so on a new object this call
    // sets the size and queues a first Resized event.
    FitCanvas();

    // The callbacks are static functions, so the object travels as user data and each one casts it
    // back.
    void* self = this;
    emscripten_set_touchstart_callback(kCanvas, self, true, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, self, true, OnTouch);
    emscripten_set_touchend_callback(kCanvas, self, true, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, self, true, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, self, true, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, self, true, OnMouse);
    // Listens on the window, so a drag that began on the canvas still ends when the button is
    // released outside it.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, false, OnResize);
    emscripten_set_visibilitychange_callback(self, false, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, false, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, false, OnFocus);
    return true;
}

// Resetting the handle makes a second call harmless, as when the destructor runs after an explicit
// Close.
void HtmlBackend::Close() {
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
    context_ = 0;
}

void* HtmlBackend::GlFunction(const char* name) { return emscripten_webgl_get_proc_address(name); }

// Appends to out without clearing it, and empties the queue so that each event is handed over
// once.
void HtmlBackend::Poll(std::vector<Event>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

void HtmlBackend::DrawableSize(int& w, int& h) const {
    w = width_;
    h = height_;
}

void HtmlBackend::SetFullscreen(bool on) {
    if (on) {
        EmscriptenFullscreenStrategy s{};
        s.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_STRETCH;
        // Leaves the canvas's pixel size alone; FitCanvas sets it when the window reports its new
        // size.
        s.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE;
        s.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
        // The true defers the request to the next input handler if it cannot be made now, because
        // browsers grant fullscreen only in response to a user's action.
        emscripten_request_fullscreen_strategy(kCanvas, true, &s);
    } else {
        emscripten_exit_fullscreen();
    }
}

bool HtmlBackend::IsFullscreen() const {
    EmscriptenFullscreenChangeEvent s{};
    return emscripten_get_fullscreen_status(&s) == EMSCRIPTEN_RESULT_SUCCESS && s.isFullscreen;
}

double HtmlBackend::Seconds() const { return emscripten_get_now() / 1000.0; }

// Sizes the canvas in real pixels from its CSS size. A 400 x 800 canvas at a device ratio of 3 is
// held to ratio 2 and becomes 800 x 1600; a ratio below 1 counts as 1.
void HtmlBackend::FitCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    ratio_ = std::min(std::max(emscripten_get_device_pixel_ratio(), 1.0), kMaxPixelRatio);
    // A canvas without layout measures 0, and the lower bound keeps the drawable at 1 pixel.
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio_)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio_)));
    // Setting a canvas's size clears it even when nothing changes, so an equal size stops here.
    // ratio_ is already updated by then, and pointer positions use the new value.
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    Push({EventType::Resized});
}

// Queues before telling the listener, so a listener that runs a frame at once finds this event in
// Poll.
void HtmlBackend::Push(const Event& e) {
    queue_.push_back(e);
    if (onEvent_) onEvent_(e);
}

EM_BOOL HtmlBackend::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* b = static_cast<HtmlBackend*>(self);
    // A cancelled touch falls into the last case and counts as a release, so an interrupted finger
    // does not stay down.
    const EventType kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? EventType::PointerDown
                           : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? EventType::PointerMove
                                                                : EventType::PointerUp;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not cause this event; without the test they would
        // be reported again.
        if (!t.isChanged) continue;
        Event ev;
        ev.type = kind;
        // Keeps the id in the range 1 to 65536, as identifier 0 becomes 1. It cannot be negative,
        // which matters because the joystick uses -1 for no pointer.
        ev.pointer = 1 + static_cast<int>(t.identifier & 0xFFFF);
        // From CSS pixels to drawable ones: 100 at a ratio of 2 becomes 200.
        ev.x = static_cast<float>(t.targetX * b->ratio_);
        ev.y = static_cast<float>(t.targetY * b->ratio_);
        b->Push(ev);
    }
    return true;  // no mouse events made up from the touch, no scrolling or zooming
}

EM_BOOL HtmlBackend::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* b = static_cast<HtmlBackend*>(self);
    // Button 0 is the main one. Moves are let through because their button field does not say what
    // is held; buttons does.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return false;
    Event ev;
    ev.type = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EventType::PointerDown
              : type == EMSCRIPTEN_EVENT_MOUSEUP ? EventType::PointerUp
                                                 : EventType::PointerMove;
    // Drops plain hovering: a move counts while the main button is held or a press on the canvas
    // is still open.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && !(e->buttons & 1) && !b->mouseDown_) return false;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) b->mouseDown_ = true;
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        // The window also reports releases of presses that began elsewhere on the page; those have
        // no PointerDown to match.
        if (!b->mouseDown_) return false;
        b->mouseDown_ = false;
    }
    ev.x = static_cast<float>(e->targetX * b->ratio_);
    ev.y = static_cast<float>(e->targetY * b->ratio_);
    b->Push(ev);
    return true;
}

// Returning true stops the browser's default action for mapped keys, such as scrolling with Space
// or the arrows. Key repeats are passed on, marked as such.
EM_BOOL HtmlBackend::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    const Key key = MapKey(e->code);
    if (key == Key::Unknown) return false;  // the browser's own keys (reload, zoom, ...) stay its own
    Event ev;
    ev.type = type == EMSCRIPTEN_EVENT_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
    ev.key = key;
    ev.repeat = e->repeat;
    static_cast<HtmlBackend*>(self)->Push(ev);
    return true;
}

EM_BOOL HtmlBackend::OnResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<HtmlBackend*>(self)->FitCanvas();
    return false;
}

// Hiding the page can also raise a blur, and nothing here merges the two, so the receiver must
// cope with FocusLost twice in a row.
EM_BOOL HtmlBackend::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<HtmlBackend*>(self)->Push({e->hidden ? EventType::FocusLost : EventType::FocusGained});
    return false;
}

EM_BOOL HtmlBackend::OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
    static_cast<HtmlBackend*>(self)->Push({type == EMSCRIPTEN_EVENT_BLUR ? EventType::FocusLost : EventType::FocusGained});
    return false;
}

}  // namespace web
