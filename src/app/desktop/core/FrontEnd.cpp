#include "app/desktop/core/FrontEnd.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "app/desktop/core/DemoScene.h"
#include "app/desktop/core/Synth.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "engine/log/Log.h"
#include "engine/store/Files.h"
#include "engine/visual/Camera.h"
#include "engine/visual/RegisterVisual.h"
#include "render/Png.h"

namespace desktop {

namespace {
// The game reads the stick through engine::Joystick: held (maybe at the centre) or released.
void PublishJoystick(engine::Vector2 d, bool held) {
    if (held) engine::Joystick::Set(d);
    else engine::Joystick::Release();
}
}  // namespace

FrontEnd::FrontEnd(Backend& backend, AudioDevice* audio) : backend_(backend), audio_(audio) {}

FrontEnd::~FrontEnd() {
    hooks_ = {};  // they may hold on to the world (the bot)
    world_.reset();
    view_.Shutdown();
    backend_.Close();
}

bool FrontEnd::Start(const LaunchOptions& o) {
    options_ = o;
    if (!o.dataDir.empty()) engine::Files::SetPersistentDataPath(o.dataDir);

    WindowConfig wc;
    wc.width = o.width;
    wc.height = o.height;
    wc.hidden = !o.screenshot.empty();
    wc.vsync = o.screenshot.empty();
    wc.msaaOnSoftware = !o.screenshot.empty();  // one frame: worth the smooth edges
    std::string error;
    if (!backend_.Open(wc, &error)) {
        engine::Log::Error("snackyard: cannot open a window: " + error);
        return false;
    }
    if (o.fullscreen) backend_.SetFullscreen(true);
    if (!view_.Init([](const char* n) { return s_backend->GlFunction(n); }, backend_.IsGles(), &error)) {
        engine::Log::Error("snackyard: cannot draw: " + error);
        return false;
    }
    engine::Log::Info("snackyard: drawing with " + view_.renderer().Describe());

    if (audio_) {
        std::string why;
        audioOn_ = audio_->Open(&why);
        if (!audioOn_) {
            engine::Log::Warning("snackyard: no sound device (" + why + "); playing silent");
        } else {
            std::map<std::string, float> lengths;
            for (auto& [name, pcm] : SynthesizeSounds()) {
                audio_->AddClip(name, pcm);
                lengths[name] = static_cast<float>(pcm.samples.size()) / static_cast<float>(pcm.sampleRate);
            }
            audioBridge_.SetClipLengths(std::move(lengths));
        }
    }

    world_ = std::make_unique<engine::World>();
    world_->MakeCurrent();
    engine::RegisterVisualComponents();
    bool ok;
    if (o.scene == "demo") {
        ok = BuildDemoScene(*world_, o, hooks_, &error);
    } else if (loader_) {
        ok = loader_(*world_, o, hooks_, &error);
    } else {
        error = "unknown scene \"" + o.scene + "\" (this build has: demo)";
        ok = false;
    }
    if (!ok) {
        engine::Log::Error("snackyard: " + error);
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

void FrontEnd::HandleEvents(bool& quit) {
    events_.clear();
    backend_.Poll(events_);
    const bool shooting = !options_.screenshot.empty();
    for (const Event& e : events_) {
        switch (e.type) {
            case EventType::Quit: quit = true; break;
            case EventType::FocusLost:
                if (!shooting) {
                    focusPaused_ = true;
                    joystick_.ReleaseAll();
                    ui_.Cancel();
                }
                break;
            case EventType::FocusGained: focusPaused_ = false; break;
            case EventType::PointerDown: {
                if (hooks_.overlayPointer && hooks_.overlayPointer(e.pointer, e.x, e.y, PointerPhase::Down)) break;
                if (hooks_.uiPointer ? hooks_.uiPointer(e.pointer, e.x, e.y, PointerPhase::Down)
                                     : ui_.Down(*world_, e.pointer, e.x, e.y, ViewW(), ViewH()))
                    break;
                joystick_.PointerDown(e.pointer, e.x, e.y);
                break;
            }
            case EventType::PointerMove:
                if (hooks_.overlayPointer && hooks_.overlayPointer(e.pointer, e.x, e.y, PointerPhase::Move)) break;
                if (hooks_.uiPointer) hooks_.uiPointer(e.pointer, e.x, e.y, PointerPhase::Move);
                else ui_.Move(*world_, e.pointer, e.x, e.y, ViewW(), ViewH());
                joystick_.PointerMove(e.pointer, e.x, e.y);
                break;
            case EventType::PointerUp:
                if (hooks_.overlayPointer && hooks_.overlayPointer(e.pointer, e.x, e.y, PointerPhase::Up)) break;
                if (hooks_.uiPointer) hooks_.uiPointer(e.pointer, e.x, e.y, PointerPhase::Up);
                else ui_.Up(*world_, e.pointer, e.x, e.y, ViewW(), ViewH());
                joystick_.PointerUp(e.pointer);
                break;
            case EventType::KeyDown:
            case EventType::KeyUp: {
                bool down = e.type == EventType::KeyDown;
                switch (e.key) {
                    case Key::Up: case Key::W: joystick_.Key(0, 1, down); break;
                    case Key::Down: case Key::S: joystick_.Key(0, -1, down); break;
                    case Key::Left: case Key::A: joystick_.Key(-1, 0, down); break;
                    case Key::Right: case Key::D: joystick_.Key(1, 0, down); break;
                    case Key::F11:
                        if (down && !e.repeat) backend_.SetFullscreen(!backend_.IsFullscreen());
                        break;
                    case Key::F12:
                        if (down && !e.repeat) {
                            std::string path = engine::Files::PersistentDataPath() + "/screenshot-" +
                                               std::to_string(static_cast<long long>(std::time(nullptr))) + "-" +
                                               std::to_string(++screenshotCount_) + ".png";
                            if (SaveScreenshot(path)) engine::Log::Info("snackyard: saved " + path);
                        }
                        break;
                    case Key::P:
                        if (down && !e.repeat) manualPaused_ = !manualPaused_;
                        break;
                    case Key::F3:
                        if (down && !e.repeat) showStats_ = !showStats_;
                        break;
                    case Key::Escape:
                        if (down && backend_.IsFullscreen()) backend_.SetFullscreen(false);
                        break;
                    default: break;
                }
                break;
            }
            case EventType::Stick: joystick_.Stick(e.x, e.y); break;
            case EventType::Resized: break;
        }
    }
}

void FrontEnd::Draw(bool paused) {
    int w = 0, h = 0;
    backend_.DrawableSize(w, h);
    joystick_.SetView(static_cast<float>(w), static_cast<float>(h));
    SceneView::Extras extras;
    extras.stick = &joystick_;
    extras.pressed = ui_.pressed();
    extras.paused = paused;
    if (showStats_) {
        const render::RenderStats& s = view_.renderer().stats();
        char line[160];
        std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  %d draws  %d shapes  %lld tris", 1.0 / frameSeconds_,
                      frameSeconds_ * 1000.0, s.drawCalls, s.instances, s.triangles);
        extras.stats = line;
    }
    view_.Draw(*world_, w, h, hooks_, extras);
}

bool FrontEnd::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    std::string error;
    if (!view_.renderer().ReadPixels(px, w, h) || !render::WritePng(path, px, w, h, &error)) {
        engine::Log::Error("snackyard: screenshot failed: " + (error.empty() ? "cannot read the frame" : error));
        return false;
    }
    return true;
}

void FrontEnd::SyncAudio(bool paused) {
    if (!audioOn_) return;
    audio_->SetPaused(paused || AudioBridge::Paused());
    voices_.clear();
    if (hooks_.voices) {
        // A scene of our own names its clips directly.
        hooks_.voices(voices_);
        for (Voice& v : voices_) {
            v.clip = MatchClip(v.clip);
            if (v.clip.empty()) v.playing = false;
        }
    } else {
        audioBridge_.Collect(*world_, voices_);
    }
    audio_->Sync(voices_);
}

int FrontEnd::Run(const LaunchOptions& o) {
    s_backend = &backend_;
    if (!Start(o)) return 1;
    engine::World& world = *world_;
    const bool shooting = !o.screenshot.empty();

    if (shooting) {
        // Fixed frames of game time; only the last one is drawn and kept.
        const float dt = 1.f / 60.f;
        const int frames = std::max(1, static_cast<int>(std::lround(o.seconds * 60.0)));
        bool quit = false;
        for (int i = 0; i < frames && !quit; ++i) {
            HandleEvents(quit);
            engine::Vector2 stick = hooks_.autoplay ? hooks_.autoplay(dt) : joystick_.Direction();
            PublishJoystick(stick, hooks_.autoplay ? stick != engine::Vector2(0.f) : joystick_.held());
            world.Step(dt);
        }
        Draw(false);
        bool ok = SaveScreenshot(o.screenshot);
        if (ok) {
            // Beside the picture: where text was drawn, so a check can look for it there.
            nlohmann::json texts = nlohmann::json::array();
            const auto& all = view_.texts();
            for (size_t i = 0; i < all.size(); ++i) {
                const render::TextRecord& t = all[i];
                texts.push_back({{"text", t.text},
                                 {"layer", i >= view_.firstUiText() ? "ui" : "label"},
                                 {"box", {t.box.x, t.box.y, t.box.w, t.box.h}},
                                 {"color", {t.color.r, t.color.g, t.color.b, t.color.a}}});
            }
            std::string error;
            if (!engine::Files::WriteAtomic(o.screenshot + ".texts.json", texts.dump(1), &error))
                engine::Log::Warning("snackyard: " + error);
            engine::Log::Info("snackyard: wrote " + o.screenshot);
        }
        if (hooks_.onQuit) hooks_.onQuit();
        return ok ? 0 : 1;
    }

    bool quit = false;
    bool wasPaused = false;
    double last = backend_.Seconds();
    double averageFrame = 1.0 / 60.0;
    while (!quit) {
        HandleEvents(quit);
        const bool paused = focusPaused_ || manualPaused_;
        if (paused != wasPaused && hooks_.onPause) hooks_.onPause(paused);
        wasPaused = paused;
        double now = backend_.Seconds();
        float dt = static_cast<float>(std::min(now - last, 0.25));
        frameSeconds_ = frameSeconds_ * 0.95 + std::max(now - last, 1e-4) * 0.05;
        last = now;
        if (!paused) {
            // Autoplay steers until the player takes the stick.
            const bool pilot = hooks_.autoplay && !joystick_.held();
            engine::Vector2 stick = pilot ? hooks_.autoplay(dt) : joystick_.Direction();
            PublishJoystick(stick, pilot ? stick != engine::Vector2(0.f) : joystick_.held());
            world.Step(dt);
        } else {
            PublishJoystick(engine::Vector2(0.f), false);
        }
        SyncAudio(paused);
        Draw(paused);
        backend_.Present();
        if (paused) {
            backend_.WaitForEvent(100);
            continue;
        }
        // Hold the target frame rate ourselves when the swap does not (no vsync, a virtual
        // display, or a screen faster than the target).
        const double target = 1.0 / std::max(engine::Time::targetFrameRate(), 1);
        averageFrame = averageFrame * 0.9 + (backend_.Seconds() - now) * 0.1;
        if (!backend_.HasVsync() || averageFrame < target * 0.9) {
            double t = backend_.Seconds();
            if (now + target > t) backend_.Sleep(now + target - t);
        }
    }
    if (hooks_.onQuit) hooks_.onQuit();
    return 0;
}

}  // namespace desktop
