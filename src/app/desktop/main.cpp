// snackyard: the desktop game.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#include "app/desktop/core/FrontEnd.h"
#include "bot/autoplay/Bot.h"
#include "engine/clock/Clock.h"
#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/input/Joystick.h"
#include "engine/random/Random.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/registry/GameComponents.h"

namespace {

// The game's own scenes: the boot flow ("Boot", which opens the stored restaurant) or a
// named scene, set up as the headless runner sets them up, with the bot on the stick for
// --autoplay.
bool LoadGameScene(engine::World& world, const desktop::LaunchOptions& o, desktop::SceneHooks& hooks,
                   std::string* error) {
    engine::Joystick::Release();
    engine::PlayerPrefs::Reload();  // from the data folder chosen by now
    engine::EventBus::Instance().Clear();
    engine::Random::InitState(static_cast<int>(o.seed));
    engine::Clock::UseSystemClock();
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    engine::SceneManager& scenes = world.Get<engine::SceneManager>();
    if (!scenes.Load(o.scene)) {
        *error = "cannot open scene " + o.scene + ": " + scenes.LastError();
        return false;
    }
    if (o.autoplay) {
        auto bot = std::shared_ptr<bot::Bot>(new bot::Bot(), [](bot::Bot* b) {
            b->Detach();
            delete b;
        });
        bot->Attach(world);
        hooks.autoplay = [bot](float) { return bot->Steer(); };
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    desktop::LaunchOptions o;
    CLI::App app{"Snackyard: build up a restaurant, one station at a time."};
    app.add_option("--data-dir", o.dataDir, "folder for the save file and preferences (default: the XDG data folder)");
    app.add_option("--scene", o.scene, "scene to start in: demo (built in), Boot, Game_1, ...")->capture_default_str();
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

    auto backend = desktop::CreateSdlBackend();
    auto audio = o.screenshot.empty() ? desktop::CreateOpenAlDevice() : nullptr;
    desktop::FrontEnd front(*backend, audio.get());
    front.SetSceneLoader(LoadGameScene);
    return front.Run(o);
}
