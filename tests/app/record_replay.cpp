// A short game recorded through the desktop front end's own input path — the gamepad
// stick walks the cook, a press and release on the HUD's music button switches the music
// off, a pause comes and goes — played again headless: it must end in the recorded state.
// A replay from another build, or a damaged one, is refused. Runs on SDL's offscreen
// driver; the platform below the front end is the real SDL window with the events and the
// clock scripted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/desktop/GameScene.h"
#include "app/desktop/core/FrontEnd.h"
#include "bot/run/Replay.h"
#include "engine/core/World.h"
#include "engine/store/Files.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
#include "render/UiPainter.h"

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
    backend.script = [&](int f, std::vector<Event>& out) {
        auto stick = [&](float x, float y) {
            Event e{EventType::Stick};
            e.x = x, e.y = y;
            out.push_back(e);
        };
        auto pointer = [&](EventType t) {
            Event e{t};
            e.x = tapAt.x, e.y = tapAt.y;
            out.push_back(e);
        };
        auto key = [&](desktop::Key k) {
            Event e{EventType::KeyDown};
            e.key = k;
            out.push_back(e);
        };
        // The launch's app-open advertisement holds the first six seconds.
        if (f == 400) stick(0.7f, 0.7f);
        if (f == 480) stick(-1.f, 0.f);
        if (f == 520) stick(0.f, 0.f);
        if (f == 530) {
            tapAt = MusicButtonPixel();
            pointer(EventType::PointerDown);
        }
        if (f == 533) pointer(EventType::PointerUp);
        if (f == 540 || f == 545) key(desktop::Key::P);
        if (f == 600) out.push_back({EventType::Quit});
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
    EXPECT_GT(replay.frames.size(), 580u);
    EXPECT_EQ(replay.pauses, 2);
    size_t taps = 0;
    for (const auto& f : replay.frames) taps += f.taps.size();
    EXPECT_EQ(taps, 1u);
    EXPECT_EQ(replay.endDump["switches"]["music"], false);  // the tap reached the button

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
