// A short game recorded through the desktop front end's own input path — the launch's
// advertisement closed with its button, the gamepad stick walking the cook, a press and
// release on the HUD's music button switching the music off, a pause, the window losing and
// regaining the focus (which brings an app-open advertisement) — played again headless: it
// must end in the recorded state.
// A replay from another build, or a damaged one, is refused. Runs on SDL's offscreen
// driver; the platform below the front end is the real SDL window with the events and the
// clock scripted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/desktop/AdOverlay.h"
#include "app/desktop/GameScene.h"
#include "app/desktop/core/FrontEnd.h"
#include "bot/run/Replay.h"
#include "engine/core/World.h"
#include "engine/store/Files.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
#include "render/UiPainter.h"
#include "sdk/ads/SimulatedAdNetwork.h"

namespace {

namespace fs = std::filesystem;
using desktop::Event;
using desktop::EventType;

// The real window and GL context; the events come from `script` (one call per frame) and
// the clock moves by 1/60 s per frame shown, so the run is the same on any machine.
class ScriptedSdl final : public desktop::Backend {
public:
    std::function<void(int frame, std::vector<Event>& out)> script;

    bool Open(const desktop::WindowConfig& c, std::string* error) override {
        desktop::WindowConfig hidden = c;
        hidden.hidden = true;
        hidden.vsync = false;
        return real_->Open(hidden, error);
    }
    void Close() override { real_->Close(); }
    void* GlFunction(const char* name) override { return real_->GlFunction(name); }
    bool IsGles() const override { return real_->IsGles(); }
    void Poll(std::vector<Event>& out) override {
        std::vector<Event> ignored;
        real_->Poll(ignored);
        script(frame_++, out);
    }
    void WaitForEvent(int) override {}
    void Present() override {
        real_->Present();
        clock_ += 1.0 / 60.0;
    }
    void DrawableSize(int& w, int& h) const override { real_->DrawableSize(w, h); }
    void SetFullscreen(bool) override {}
    bool IsFullscreen() const override { return false; }
    bool HasVsync() const override { return true; }
    double Seconds() const override { return clock_; }
    void Sleep(double) override {}

private:
    std::unique_ptr<desktop::Backend> real_ = desktop::CreateSdlBackend();
    int frame_ = 0;
    double clock_ = 0;
};

// Where the HUD's music button is on a 540 x 960 view.
engine::Vector2 MusicButtonPixel() {
    game::UIManager* hud = game::UIManager::instance.get();
    if (!hud || !hud->musicON) return {-1.f, -1.f};
    auto* rect = hud->musicON->gameObject()->GetComponent<engine::RectTransform>();
    return render::UiView::Fit(540, 960).ToPixels(rect->CanvasRect().Center());
}

std::string Read(const std::string& path) {
    std::string text;
    engine::Files::ReadAll(path, text);
    return text;
}

class RecordReplay : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        dir = (fs::temp_directory_path() / ("snack-replay-test-" + std::to_string(::getpid()))).string();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir;
};

TEST_F(RecordReplay, RecordedGamePlaysAgainToTheSameStateAndOnlyOnItsBuild) {
    const std::string file = dir + "/game.replay";
    ScriptedSdl backend;
    engine::Vector2 tapAt{-1.f, -1.f};
    // First the launch's advertisement is closed with its button once it may be; then, counted
    // from there, the stick, the tap and the pause.
    int after = -1;  // the frame the advertisement was gone
    bool closing = false;
    backend.script = [&](int f, std::vector<Event>& out) {
        auto stick = [&](float x, float y) {
            Event e{EventType::Stick};
            e.x = x, e.y = y;
            out.push_back(e);
        };
        auto pointer = [&](EventType t, engine::Vector2 at) {
            Event e{t};
            e.x = at.x, e.y = at.y;
            out.push_back(e);
        };
        auto key = [&](desktop::Key k) {
            Event e{EventType::KeyDown};
            e.key = k;
            out.push_back(e);
        };
        if (after < 0) {
            sdk::SimulatedAdNetwork* net = sdk::AdNetwork::Simulated();
            const bool showing = net && net->Showing();
            const engine::Vector2 close{desktop::AdOverlay::CloseButton(540, 960, 1.f).cx(),
                                        desktop::AdOverlay::CloseButton(540, 960, 1.f).cy()};
            if (closing) {
                pointer(EventType::PointerUp, close);
                closing = false;
            } else if (showing && net->SecondsLeft() <= 0.0) {
                pointer(EventType::PointerDown, close);
                closing = true;
            } else if ((!showing && f > 90) || f > 1200) {
                after = f;
            }
            return;
        }
        const int k = f - after;
        if (k == 10) stick(0.7f, 0.7f);
        if (k == 90) stick(-1.f, 0.f);
        if (k == 130) stick(0.f, 0.f);
        if (k == 140) {
            tapAt = MusicButtonPixel();
            pointer(EventType::PointerDown, tapAt);
        }
        if (k == 143) pointer(EventType::PointerUp, tapAt);
        if (k == 150 || k == 155) key(desktop::Key::P);
        // Away from the window and back: the app-open advertisement comes (P did not bring it).
        if (k == 165) out.push_back({EventType::FocusLost});
        if (k == 170) out.push_back({EventType::FocusGained});
        if (k == 200) out.push_back({EventType::Quit});
    };
    desktop::LaunchOptions o;
    o.scene = "Game_1";
    o.dataDir = dir + "/data";
    o.seed = 3;
    o.record = file;
    o.build = "test-build-1";
    {
        desktop::FrontEnd front(backend, nullptr);
        front.SetSceneOpener(desktop::LoadGameScene);
        ASSERT_EQ(front.Run(o), 0);
    }
    ASSERT_GT(tapAt.x, 0.f) << "the HUD's music button was not found";

    bot::Replay replay;
    std::string error;
    ASSERT_TRUE(bot::ReadReplay(file, "test-build-1", replay, &error)) << error;
    EXPECT_GT(replay.frames.size(), 200u);
    size_t pauses = 0;
    for (const auto& f : replay.frames) pauses += f.pauses.size();
    EXPECT_EQ(pauses, 4u);  // P twice, and the lost focus
    size_t focus = 0;
    for (const auto& f : replay.frames) focus += f.focus.size();
    EXPECT_EQ(focus, 2u);
    EXPECT_EQ(replay.endDump["ads"]["shown"], 2);  // the launch's, and the one on coming back
    size_t taps = 0;
    for (const auto& f : replay.frames) taps += f.taps.size();
    EXPECT_EQ(taps, 1u);
    EXPECT_EQ(replay.endDump["switches"]["music"], false);  // the tap reached the button
    int closes = 0;
    for (const auto& f : replay.frames) closes += f.closeAd;
    EXPECT_EQ(closes, 1);  // the launch's advertisement, closed by its button

    nlohmann::ordered_json end;
    ASSERT_TRUE(bot::PlayReplay(replay, dir + "/replayed", end, &error)) << error;
    EXPECT_EQ(bot::FirstDifference(replay.endDump, end), "");
    // The cook walked away from where the restaurant puts it.
    ASSERT_TRUE(end.contains("player"));
    nlohmann::ordered_json still;
    bot::Replay idle = replay;
    for (auto& f : idle.frames) f.held = false, f.taps.clear();
    ASSERT_TRUE(bot::PlayReplay(idle, dir + "/idle", still, &error)) << error;
    EXPECT_NE(still["player"], end["player"]);

    // Another build, a damaged file, a cut one: refused with the reason.
    EXPECT_FALSE(bot::ReadReplay(file, "test-build-2", replay, &error));
    EXPECT_NE(error.find("recorded by build test-build-1; this is build test-build-2"), std::string::npos) << error;
    const std::string text = Read(file);
    std::string edited = text;
    edited[text.size() / 2] = edited[text.size() / 2] == '1' ? '2' : '1';
    const struct {
        std::string text;
        const char* says;
    } bad[] = {{edited, "checksum"},
               {text.substr(0, text.size() / 2), "cut short"},
               {"", "not a Snackyard replay"},
               {"hello\n", "not a Snackyard replay"}};
    for (const auto& b : bad) {
        std::ofstream(dir + "/bad.replay", std::ios::binary | std::ios::trunc) << b.text;
        EXPECT_FALSE(bot::ReadReplay(dir + "/bad.replay", "test-build-1", replay, &error));
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

}  // namespace
