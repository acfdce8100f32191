#include "app/desktop/GameScene.h"

#include "app/desktop/AdOverlay.h"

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
#include "game/state/Prefs.h"
#include "game/ui/AudioManager.h"
#include "sdk/app/AppEvents.h"
#include "sdk/app/LocalServices.h"

namespace desktop {

bool LoadGameScene(engine::World& world, const LaunchOptions& o, SceneHooks& hooks,
                   std::string* error) {
    engine::Joystick::Release();
    engine::PlayerPrefs::Reload();  // from the data folder chosen by now
    engine::EventBus::Instance().Clear();
    engine::Random::InitState(static_cast<int>(o.seed));
    engine::Clock::UseSystemClock();
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    // Advertisements wait for the close button, unless nobody is at the controls.
    sdk::UseLocalServices({o.autoplay || !o.screenshot.empty()});
    AttachAdOverlay(hooks);
    hooks.onPause = [](bool paused) { sdk::AppEvents::NotifyPause(paused); };
    hooks.onQuit = [] { sdk::AppEvents::NotifyQuit(); };
    engine::SceneManager& scenes = world.Get<engine::SceneManager>();
    if (!scenes.Load(o.scene)) {
        *error = "cannot open scene " + o.scene + ": " + scenes.LastError();
        return false;
    }
    // The player's sound switch: everything but the music and the ambience falls silent.
    hooks.effectsOff = [] { return game::Prefs::Sound() != 0; };
    hooks.isMusic = [](const engine::AudioSource& s) {
        game::AudioManager* audio = game::AudioManager::instance.get();
        return audio && (&s == audio->musicAudioSource.get() || &s == audio->groundAudioSource.get());
    };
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

}  // namespace desktop
