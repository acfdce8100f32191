// snackyard: the desktop game.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#include "app/desktop/core/FrontEnd.h"
#include "app/desktop/GameScene.h"
#include "engine/store/DataLock.h"
#include "engine/store/Files.h"
#include "engine/store/WriteBehind.h"

int main(int argc, char** argv) {
    desktop::LaunchOptions o;
    CLI::App app{"Snackyard: build up a restaurant, one station at a time."};
    app.add_option("--data-dir", o.dataDir, "folder for the save file and preferences (default: the XDG data folder)");
    app.add_option("--scene", o.scene, "scene to start in: Boot (the boot flow, default), Game_1, ..., or demo (built in)")->capture_default_str();
    app.add_option("--seed", o.seed, "seed of the game's random numbers")->capture_default_str();
    app.add_flag("--autoplay", o.autoplay, "let the bot play, as a demo");
    auto* shot = app.add_option("--screenshot", o.screenshot,
                                "render --seconds of game time without a visible window, write this PNG and quit");
    app.add_option("--seconds", o.seconds, "game time before the screenshot")->needs(shot)->check(
        CLI::Range(0.0, 36000.0));
    app.add_flag("--fullscreen", o.fullscreen, "start fullscreen (F11 toggles)");
    app.add_option("--width", o.width, "window width")->check(CLI::Range(64, 8192))->capture_default_str();
    app.add_option("--height", o.height, "window height")->check(CLI::Range(64, 8192))->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    // One copy of the game per data folder.
    if (!o.dataDir.empty()) engine::Files::SetPersistentDataPath(o.dataDir);
    std::string lockError;
    if (!engine::DataFolderLock::LockPersistentDataFolder(&lockError)) {
        std::cerr << "snackyard: " << lockError << "\n";
        return 1;
    }

    auto backend = desktop::CreateSdlBackend();
    auto audio = o.screenshot.empty() ? desktop::CreateOpenAlDevice() : nullptr;
    desktop::FrontEnd front(*backend, audio.get());
    front.SetSceneLoader(desktop::LoadGameScene);
    int code = front.Run(o);
    engine::WriteBehind::Flush();
    return code;
}
