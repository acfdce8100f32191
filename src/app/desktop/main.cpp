// snackyard: the desktop game. See --help.
#include "app/common/Cli.h"
#include "app/desktop/GameScene.h"
#include "app/desktop/core/FrontEnd.h"
#include "engine/scene/Assets.h"

namespace {

const char* kKeys = R"(Keys:
  WASD, arrow keys   walk (or press and drag in the lower part of the window; a gamepad's left stick)
  P                  pause; P again goes on
  Esc                leave fullscreen; in a window, pause and go on like P
  F3                 frame rate and draw counts in the corner
  F11                fullscreen on and off
  F12                screenshot, saved as screenshot-<time>-<n>.png in the data folder
  Ctrl+Q             quit (or close the window)
)";

}  // namespace

int main(int argc, char** argv) {
    desktop::LaunchOptions o;
    CLI::App app{"Snackyard: build up a restaurant, one station at a time."};
    app.footer(kKeys);
    app.add_option("--data-dir", o.dataDir, "folder for the save file and preferences (default: the XDG data folder)");
    app.add_option("--scene", o.scene, "scene to start in: Boot (the boot flow, default), Game_1, Map, ...")
        ->capture_default_str();
    app.add_option("--seed", o.seed, "seed of the game's random numbers")->capture_default_str();
    app.add_flag("--autoplay", o.autoplay, "let the bot play, as a demo");
    auto* shot = app.add_option("--screenshot", o.screenshot,
                                "render --seconds of game time without a visible window, write this PNG and quit");
    app.add_option("--seconds", o.seconds, "game time before the screenshot (default 0)")
        ->needs(shot)
        ->check(appcli::Within(0, 36000));
    app.add_flag("--screenshot-texts", o.screenshotTexts,
                 "with --screenshot: also write where text was drawn, as JSON, to the PNG's name + .texts.json")
        ->needs(shot);
    app.add_flag("--fullscreen", o.fullscreen, "start fullscreen (F11 toggles)");
    app.add_option("--width", o.width, "window width in pixels (default 540)")
        ->check(appcli::Within(64, 8192, true));
    app.add_option("--height", o.height, "window height in pixels (default 960)")
        ->check(appcli::Within(64, 8192, true));
    if (int code = appcli::Parse(app, argc, argv, "snackyard"); code >= 0) return code;
    if (!engine::Assets::IsValidSceneName(o.scene))
        return appcli::Refuse(app, "snackyard", "--scene takes a scene name of letters, digits and _");

    auto backend = desktop::CreateSdlBackend();
    auto audio = o.screenshot.empty() ? desktop::CreateOpenAlDevice() : nullptr;
    desktop::FrontEnd front(*backend, audio.get());
    front.SetSceneOpener(desktop::LoadGameScene);
    return front.Run(o);
}
