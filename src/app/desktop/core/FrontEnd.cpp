/*
 * Runs the desktop game from opening the window to the exit code, tying window, scene, input,
 * drawing and sound together. Begin opens everything in order, then either a FrameLoop calls back
 * through the LoopClient overrides or Screenshot steps the game itself at a fixed rate; Run ends
 * both ways in Finish. Events go to the scene's overlay, then the UI, then the joystick, whose
 * direction Step publishes before the world moves. Two pause flags, one for lost focus and one for
 * the player's keys, together decide whether the game is paused. Error notices can arrive from
 * another thread, so they wait behind a mutex until Draw picks them up.
 */
#include "app/desktop/core/FrontEnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/desktop/core/Synth.h"
#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "engine/log/Log.h"
#include "engine/store/Files.h"
#include "engine/store/WriteBehind.h"
#include "engine/visual/RegisterVisual.h"
#include "render/Png.h"

namespace desktop {

namespace {
// The game reads the stick through engine::Joystick: held (maybe at the centre) or released.
void PublishJoystick(engine::Vector2 d, bool held) {
    // Held at the centre still publishes a zero vector through Set, which the game can tell apart
    // from Release.
    if (held) engine::Joystick::Set(d);
    else engine::Joystick::Release();
}
}  // namespace

// The listener only stores the text, as it may run on the save writer's thread; Draw does the
// rest. There is one slot, so a newer notice replaces an older one.
FrontEnd::FrontEnd(Backend& backend, AudioDevice* audio) : backend_(backend), audio_(audio) {
    noticeListener_ = engine::ProgramErrors::Listen([this](const engine::ProgramError& e) {
        std::string text = NoticeText(e);
        std::lock_guard<std::mutex> l(noticeMutex_);
        notice_ = std::move(text);
        noticeFresh_ = true;
    });
}

FrontEnd::~FrontEnd() {
    // Unlistening comes first because the callback captures this object and writes its notice
    // fields. The renderer then shuts down while the backend that supplied its GL functions is
    // still open.
    engine::ProgramErrors::Unlisten(noticeListener_);
    hooks_ = {};  // they may hold on to the world (the bot)
    world_.reset();
    view_.Shutdown();
    backend_.Close();
}

// The three kinds with fixed wording name the file; any other kind shows the error's own text.
std::string FrontEnd::NoticeText(const engine::ProgramError& e) {
    switch (e.kind) {
        case engine::ProgramError::Kind::NotWritten: return "Progress cannot be saved to " + e.file;
        case engine::ProgramError::Kind::KeptAside:
            return "A damaged file was kept as " + e.file + "; the game started afresh";
        case engine::ProgramError::Kind::Stopped: return "The game cannot start: " + e.file + " cannot be loaded";
    }
    return e.text;
}

// Each stage relies on the one before: window, renderer, sound, world, scene. A failure of any but
// sound is logged and returns false, and what was already opened is left to the destructor.
bool FrontEnd::Start(const LaunchOptions& o) {
    options_ = o;
    // Set before the scene opens, so that whatever the opener reads or writes already uses this
    // folder.
    if (!o.dataDir.empty()) engine::Files::SetPersistentDataPath(o.dataDir);

    WindowConfig wc;
    wc.width = o.width;
    wc.height = o.height;
    wc.hidden = o.Shooting();
    // Picture runs step fixed game time, so waiting for the display would only slow them down.
    wc.vsync = !o.Shooting();
    wc.msaaOnSoftware = o.Shooting();  // a few frames: worth the smooth edges
    std::string error;
    if (!backend_.Open(wc, &error)) {
        engine::Log::ProgramError("snackyard: cannot open a window: " + error);
        return false;
    }
    if (o.fullscreen) backend_.SetFullscreen(true);
    // The lookup is a plain function pointer, so the lambda can capture nothing and reaches the
    // backend through the static s_backend, which Begin must have set by now.
    if (!view_.Init([](const char* n) { return s_backend->GlFunction(n); }, backend_.IsGles(), &error)) {
        engine::Log::ProgramError("snackyard: cannot draw: " + error);
        return false;
    }
    engine::Log::Info("snackyard: drawing with " + view_.renderer().Describe());

    if (audio_) {
        std::string why;
        // No sound device is not fatal: audioOn_ stays false and SyncAudio returns at once.
        audioOn_ = audio_->Open(&why);
        if (!audioOn_) {
            engine::Log::Warning("snackyard: no sound device (" + why + "); playing silent");
        } else {
            std::map<std::string, float> lengths;
            for (auto& [name, pcm] : SynthesizeSounds()) {
                audio_->AddClip(name, pcm);
                // Length in seconds is samples over sample rate: 22050 samples at 44100 a second
                // give 0.5.
                lengths[name] = static_cast<float>(pcm.samples.size()) / static_cast<float>(pcm.sampleRate);
            }
            audioBridge_.SetClipLengths(std::move(lengths));
        }
    }

    world_ = std::make_unique<engine::World>();
    world_->MakeCurrent();
    engine::RegisterVisualComponents();
    // With no opener set, the message is filled in here and the next test stops before calling the
    // empty function.
    if (!opener_) error = "this build cannot open scenes";
    if (!opener_ || !opener_(*world_, o, hooks_, &error)) {
        engine::Log::ProgramError("snackyard: " + error);
        return false;
    }
    return true;
}

Backend* FrontEnd::s_backend = nullptr;

float FrontEnd::ViewW() const {
    int w = 0, h = 0;
    backend_.DrawableSize(w, h);
    return static_cast<float>(w);
}

float FrontEnd::ViewH() const {
    int w = 0, h = 0;
    backend_.DrawableSize(w, h);
    return static_cast<float>(h);
}

// Sets quit and redraw but never clears them, so the caller owns their starting values.
void FrontEnd::HandleEvents(const std::vector<Event>& events, bool& quit, bool& redraw) {
    const bool shooting = options_.Shooting();
    for (const Event& e : events) {
        switch (e.type) {
            case EventType::Quit: quit = true; break;
            case EventType::FocusLost:
                // A picture run has a hidden window and nobody to click it, so losing focus must
                // not pause it.
                if (!shooting) {
                    focusPaused_ = true;
                    joystick_.ReleaseAll();
                    ui_.Cancel();
                    if (hooks_.onFocus) hooks_.onFocus(false);
                }
                break;
            case EventType::FocusGained:
                // The hook hears of a return only if the loss was acted on, so a focus gain at
                // start-up or during a picture run is not reported.
                if (focusPaused_ && hooks_.onFocus) hooks_.onFocus(true);
                focusPaused_ = false;
                break;
            case EventType::Resized:
            case EventType::Exposed: redraw = true; break;
            case EventType::PointerDown: {
                if (hooks_.overlayPointer && hooks_.overlayPointer(e.pointer, e.x, e.y, PointerPhase::Down)) break;
                if (Paused()) break;
                // A press the UI takes never reaches the joystick, so holding a button does not
                // also steer.
                if (ui_.Down(*world_, e.pointer, e.x, e.y, ViewW(), ViewH())) break;
                joystick_.PointerDown(e.pointer, e.x, e.y);
                break;
            }
            case EventType::PointerMove:
                if (hooks_.overlayPointer && hooks_.overlayPointer(e.pointer, e.x, e.y, PointerPhase::Move)) break;
                if (Paused()) break;
                ui_.Move(*world_, e.pointer, e.x, e.y, ViewW(), ViewH());
                joystick_.PointerMove(e.pointer, e.x, e.y);
                break;
            case EventType::PointerUp:
                if (hooks_.overlayPointer && hooks_.overlayPointer(e.pointer, e.x, e.y, PointerPhase::Up)) break;
                // Unlike presses and drags, releases pass even while paused; otherwise a finger
                // lifted during a pause would stay held in the UI or the joystick.
                ui_.Up(*world_, e.pointer, e.x, e.y, ViewW(), ViewH());
                if (auto click = ui_.TakeClick(); click && hooks_.onTap) hooks_.onTap(*click);
                joystick_.PointerUp(e.pointer);
                break;
            case EventType::KeyDown:
            case EventType::KeyUp: {
                const bool down = e.type == EventType::KeyDown;
                // Auto-repeat sends more key-downs while a key is held. The toggles below act on
                // the first one only, or holding F11 would flip fullscreen back and forth.
                const bool press = down && !e.repeat;
                switch (e.key) {
                    case Key::Up: case Key::W: joystick_.Key(0, 1, down); break;
                    case Key::Down: case Key::S: joystick_.Key(0, -1, down); break;
                    case Key::Left: case Key::A: joystick_.Key(-1, 0, down); break;
                    case Key::Right: case Key::D: joystick_.Key(1, 0, down); break;
                    case Key::F11:
                        if (press) backend_.SetFullscreen(!backend_.IsFullscreen());
                        redraw |= press;
                        break;
                    case Key::F12:
                        // Taken from the next frame drawn, before it is shown.
                        if (press) pendingShot_ = true;
                        redraw |= press;
                        break;
                    case Key::P:
                        if (press) manualPaused_ = !manualPaused_;
                        break;
                    case Key::F3:
                        if (press) showStats_ = !showStats_;
                        redraw |= press;
                        break;
                    case Key::Escape:
                        // Leaves fullscreen; in a window it pauses and goes on, like P.
                        if (press && backend_.IsFullscreen()) backend_.SetFullscreen(false);
                        else if (press) manualPaused_ = !manualPaused_;
                        redraw |= press;
                        break;
                    default: break;
                }
                break;
            }
            case EventType::Stick: joystick_.Stick(e.x, e.y); break;
        }
    }
}

// Input is dropped on entering a pause because the key or finger may be let go while the window is
// not listening; the stick is published as released since no Step will do it meanwhile.
void FrontEnd::PauseChanged(bool paused) {
    if (paused) {
        joystick_.ReleaseAll();
        ui_.Cancel();
        PublishJoystick(engine::Vector2(0.f), false);
    }
    if (hooks_.onPause) hooks_.onPause(paused);
}

void FrontEnd::Step(float dt, double frameSeconds) {
    // Lives until the end of the method, so it covers the hooks as well as the world's step.
    engine::WriteBehind::Batch batch;  // the autoplay's taps write like the frame's own changes
    // A moving average that takes a twentieth of each new frame: at a steady 20 ms, one frame of
    // 100 ms moves it to 24 ms.
    frameSeconds_ = frameSeconds_ * 0.95 + frameSeconds * 0.05;
    // Autoplay steers until the player takes the stick.
    const bool pilot = hooks_.autoplay && !joystick_.held();
    engine::Vector2 stick = pilot ? hooks_.autoplay(dt) : joystick_.Direction();
    // The autoplay gives no held flag, so a zero direction from it counts as released, while a
    // player's finger resting at the centre counts as held.
    const bool held = pilot ? stick != engine::Vector2(0.f) : joystick_.held();
    PublishJoystick(stick, held);
    if (hooks_.onStep) hooks_.onStep(dt, held, stick);
    const double stepStart = backend_.Seconds();
    world_->Step(dt);
    // The wait below is computed from smoothed figures and the previous frame's drawing: a 16 ms
    // frame with 3 ms stepping and 5 ms drawing leaves 8 ms. Mixing smoothed and raw times could
    // go below zero, hence the clamp.
    render::Smooth(frameTimes_.stepMs, (backend_.Seconds() - stepStart) * 1000.0);
    // What the frame spent neither stepping nor drawing: the swap and the frame limiter.
    render::Smooth(frameTimes_.waitMs,
                   std::max(0.0, frameSeconds * 1000.0 - frameTimes_.stepMs - frameTimes_.drawMs));
    gameSeconds_ += dt;
}

void FrontEnd::Draw(bool paused) {
    int w = 0, h = 0;
    backend_.DrawableSize(w, h);
    joystick_.SetView(static_cast<float>(w), static_cast<float>(h));
    SceneView::Extras extras;
    extras.stick = &joystick_;
    extras.pressed = ui_.pressed();
    extras.paused = paused;
    // The click hint fits only when lost focus is the sole cause; if the player also paused,
    // regaining focus would not resume the game.
    if (paused) extras.pauseHint = focusPaused_ && !manualPaused_ ? "Click the window to go on" : "Press P to go on";
    if (showStats_) {
        // Last frame's renderer figures: this frame's are not there until it is drawn.
        render::FrameTimes t = frameTimes_;
        t.frameMs = frameSeconds_ * 1000.0;
        extras.stats = render::FormatFrameStats(t, view_.renderer().stats(), view_.renderer().gpuTimes());
    }
    {
        std::lock_guard<std::mutex> l(noticeMutex_);
        if (noticeFresh_) {
            // The time starts at the first frame that draws the notice, not when the error was
            // reported. At game second 42 it stays until 52, and a pause holds it on screen
            // because game time stands still.
            noticeUntil_ = gameSeconds_ + kNoticeSeconds;
            noticeFresh_ = false;
        }
        if (gameSeconds_ < noticeUntil_) extras.notice = notice_;
    }
    const double drawStart = backend_.Seconds();
    view_.Draw(*world_, w, h, hooks_, extras);
    render::Smooth(frameTimes_.drawMs, (backend_.Seconds() - drawStart) * 1000.0);
    if (pendingShot_) {
        pendingShot_ = false;
        // The running count keeps two pictures taken within the same second from sharing a name.
        std::string path = engine::Files::PersistentDataPath() + "/screenshot-" +
                           std::to_string(static_cast<long long>(std::time(nullptr))) + "-" +
                           std::to_string(++screenshotCount_) + ".png";
        if (SaveScreenshot(path)) engine::Log::Info("snackyard: saved " + path);
    }
}

bool FrontEnd::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    std::string error;
    if (!view_.renderer().ReadPixels(px, w, h)) error = "cannot read the frame";
    else if (render::WritePng(path, px, w, h, &error)) return true;
    engine::Log::ProgramError("snackyard: screenshot " + path + " not written: " + error);
    return false;
}

bool FrontEnd::WriteTextRecord(const std::string& path) {
    // Where text was drawn, so a check can look for it there.
    nlohmann::json texts = nlohmann::json::array();
    // The list holds world labels first and UI texts after, so comparing the index with
    // firstUiText gives the layer. It describes the last frame drawn, so this must follow a Draw.
    const auto& all = view_.texts();
    for (size_t i = 0; i < all.size(); ++i) {
        const render::TextRecord& t = all[i];
        texts.push_back({{"text", t.text},
                         {"layer", i >= view_.firstUiText() ? "ui" : "label"},
                         {"box", {t.box.x, t.box.y, t.box.w, t.box.h}},
                         {"color", {t.color.r, t.color.g, t.color.b, t.color.a}}});
        if (!t.source.empty()) texts.back().update({{"source", t.source}, {"frame", {t.frame.x, t.frame.y, t.frame.w, t.frame.h}}});
    }
    std::string error;
    if (engine::Files::WriteAtomic(path, texts.dump(1), &error)) return true;
    engine::Log::ProgramError("snackyard: " + error);
    return false;
}

bool FrontEnd::Shoot(const std::string& png) {
    // The picture shows what the files became: writes still on their way are finished
    // first, so a save that failed has its notice on screen.
    engine::WriteBehind::Flush();
    // Drawn as unpaused, so no pause veil covers the picture.
    Draw(false);
    if (!SaveScreenshot(png)) return false;
    if (options_.screenshotTexts && !WriteTextRecord(png + ".texts.json")) return false;
    engine::Log::Info("snackyard: wrote " + png);
    return true;
}

// Four digits are a minimum: 30 gives shot-0030.png, and 12345 keeps all five. Padding keeps names
// in time order up to 9999.
std::string FrontEnd::SeriesShotName(int second) {
    char name[32];
    std::snprintf(name, sizeof name, "shot-%04d.png", second);
    return name;
}

int FrontEnd::Screenshot(const LaunchOptions& o) {
    // Fixed frames of game time. One picture: only the last frame is drawn and kept. A
    // series: the first frame, then one every `screenshotEvery` seconds up to the end.
    const int fps = 60;
    const float dt = 1.f / static_cast<float>(fps);
    // 2.5 seconds make 150 frames; zero seconds still make one, so there is a picture to take.
    const int frames = std::max(1, static_cast<int>(std::lround(o.seconds * fps)));
    const bool series = o.screenshotEvery > 0;
    if (series) {
        std::error_code ec;
        std::filesystem::create_directories(o.screenshotDir, ec);
        if (ec) {
            engine::Log::ProgramError("snackyard: screenshot folder " + o.screenshotDir +
                                      " cannot be made: " + ec.message());
            return 1;
        }
    }
    const int period = std::max(1, o.screenshotEvery) * fps;
    std::vector<Event> events;
    bool quit = false, redraw = false;
    for (int i = 1; i <= frames && !quit; ++i) {
        events.clear();
        backend_.Poll(events);
        {
            // Closed before Step, which opens a batch of its own.
            engine::WriteBehind::Batch batch;
            HandleEvents(events, quit, redraw);
        }
        Step(dt, dt);
        // With a picture every 30 seconds the period is 1800 frames, so frame 1800 is named 30.
        // The first frame is named 0. A run of 75 seconds keeps 0, 30 and 60, with none at the
        // very end.
        if (series && (i == 1 || i % period == 0) &&
            !Shoot(o.screenshotDir + "/" + SeriesShotName(i == 1 ? 0 : i / fps)))
            return 1;
    }
    if (!series && !Shoot(o.screenshot)) return 1;
    return 0;
}

int FrontEnd::Run(const LaunchOptions& o) {
    // A failed Begin returns without Finish, so the end and quit hooks are not called.
    if (!Begin(o)) return 1;
    int code = 0;
    if (o.Shooting()) code = Screenshot(o);
    else
        while (Tick()) {
        }
    return Finish(code);
}

bool FrontEnd::Begin(const LaunchOptions& o) {
    s_backend = &backend_;
    if (!Start(o)) return false;
    // Made only after a successful Start; until then Tick finds no loop and returns false.
    loop_ = std::make_unique<FrameLoop>(backend_, static_cast<LoopClient&>(*this));
    return true;
}

bool FrontEnd::Tick() { return loop_ && loop_->Tick(); }

int FrontEnd::Finish(int code) {
    // The hooks run before the flush below, so files they queue are written and counted too. A
    // code of 1 passed in is never turned back to 0.
    if (hooks_.onEnd) hooks_.onEnd();
    if (hooks_.onQuit) hooks_.onQuit();
    // The game could not go on (the message is on screen and on standard error already).
    if (!engine::ProgramErrors::FirstStop().empty()) code = 1;
    // The game went on, but some of what it should have kept is lost.
    engine::WriteBehind::Flush();
    if (const auto lost = engine::Files::StillUnwritten(); !lost.empty()) {
        engine::Log::ProgramError("snackyard: " + std::to_string(lost.size()) +
                                  (lost.size() == 1 ? " file was" : " files were") +
                                  " not written; first: " + engine::ProgramErrors::FirstNotWritten());
        code = 1;
    }
    return code;
}

void FrontEnd::SyncAudio(bool paused) {
    if (!audioOn_) return;
    // The scene's audio can be paused separately from the game; then the device is silent but the
    // voices are still collected and synced.
    audio_->SetPaused(paused || AudioBridge::Paused());
    if (paused) return;  // the device holds every voice where it is
    voices_.clear();
    // The effects switch is asked anew on each sync, so a change is heard at once; without the
    // hook, effects stay on.
    audioBridge_.Collect(*world_, voices_, hooks_.effectsOff ? hooks_.effectsOff() : false, hooks_.isMusic);
    audio_->Sync(voices_);
}

}  // namespace desktop
