/*
 * Starts a game session, loads the requested scene into the world and fills the front end's hooks.
 * Options add two layers: a replay recorder that wraps hooks already set, and a bot that supplies
 * the stick. The order matters, since the recorder has to open before the scene loads and the
 * wrappers can pass calls on only to hooks assigned before them. Objects the hooks need later are
 * held by shared pointers inside the lambdas.
 */
#include "app/desktop/GameScene.h"

#include <chrono>

#include "app/desktop/AdOverlay.h"
#include "bot/autoplay/Bot.h"
#include "bot/run/Replay.h"
#include "engine/clock/Clock.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "game/guide/BeginnersGuide.h"
#include "game/session/GameSession.h"
#include "game/state/Prefs.h"
#include "game/state/SaveData.h"
#include "game/ui/AudioManager.h"
#include "sdk/ads/SimulatedAdNetwork.h"
#include "sdk/app/AppEvents.h"
#include "sdk/app/LocalServices.h"

namespace desktop {

// Returns false with a message in error when the recording cannot be opened or the scene does not
// load. Some hooks may already be set by then, so a caller should not go on with them after a
// failure.
bool LoadGameScene(engine::World& world, const LaunchOptions& o, SceneHooks& hooks,
                   std::string* error) {
    game::GameSession::Settings session;
    session.seed = o.seed;  // the data folder is chosen by now
    std::shared_ptr<bot::ReplayWriter> recording;
    if (!o.record.empty()) {
        // A recording plays on a clock that follows the game, so that a replay sees the
        // same dates; it starts from the whole second of now.
        session.startTime = *engine::Clock::Parse(engine::Clock::Format(std::chrono::system_clock::now()));
    }
    game::GameSession::Start(world, session);
    if (!o.record.empty()) {
        recording = std::make_shared<bot::ReplayWriter>();
        bot::ReplayStart rs;
        rs.build = o.build;
        rs.seed = o.seed;
        // The optional holds a value here because it was filled above under the same test of
        // o.record.
        rs.clock = engine::Clock::Format(*session.startTime);
        rs.scene = o.scene;
        rs.fps = world.time.targetFrameRate;
        // Both files are copied into the recording's start before the scene loads, so what the
        // scene writes later is not mixed in. A file that does not exist yet leaves its field as
        // ReplayStart made it.
        for (auto [file, path] : {std::pair{&rs.save, game::SaveData::FilePath()},
                                  std::pair{&rs.prefs, engine::PlayerPrefs::FilePath()}}) {
            std::string text;
            if (engine::Files::Exists(path) && engine::Files::ReadAll(path, text)) *file = text;
        }
        if (!recording->Open(o.record, rs, error)) return false;
    }
    // Advertisements wait for the close button, unless nobody is at the controls (a
    // recording keeps the player's closes, and its replay makes them again).
    sdk::UseLocalServices({o.autoplay || o.Shooting()});
    // Has to come before the recording block below, which wraps the overlayPointer set here.
    AttachAdOverlay(hooks);
    hooks.onPause = [](bool paused) { sdk::AppEvents::NotifyPause(paused); };
    hooks.onFocus = [](bool focused) { sdk::AppEvents::NotifyFocus(focused); };
    hooks.onQuit = [] { sdk::AppEvents::NotifyQuit(); };
    engine::SceneManager& scenes = world.Get<engine::SceneManager>();
    if (!scenes.Load(o.scene)) {
        *error = "cannot open scene " + o.scene + ": " + scenes.LastError();
        return false;
    }
    // The player's sound switch: everything but the music and the ambience falls silent.
    hooks.effectsOff = [] { return game::Prefs::Sound() != 0; };
    // Sources are told apart by address, not by clip. The manager is looked up on each call, and
    // without one no source counts as music.
    hooks.isMusic = [](const engine::AudioSource& s) {
        game::AudioManager* audio = game::AudioManager::instance.get();
        return audio && (&s == audio->musicAudioSource.get() || &s == audio->groundAudioSource.get());
    };
    // The guide's current target while its bouncing arrow is up.
    hooks.guideTarget = []() -> std::optional<engine::Vector3> {
        game::BeginnersGuide* guide = game::BeginnersGuide::instance.get();
        // A negative index or a finished guide is turned away here, before the index is used as a
        // subscript below.
        if (!guide || !guide->isActiveAndEnabled() || guide->index < 0 || guide->IsOver()) return std::nullopt;
        if (!guide->tableArrow || !guide->tableArrow->activeInHierarchy()) return std::nullopt;
        engine::Transform* target = guide->tables[static_cast<size_t>(guide->index)].get();
        if (!target) return std::nullopt;
        return target->position();
    };
    if (recording) {
        hooks.onStep = [recording](float dt, bool held, engine::Vector2 stick) { recording->Frame(dt, held, stick); };
        hooks.onTap = [recording](engine::Vector2 p) { recording->Tap(p); };
        // The capture copies the old hook before the assignment replaces it, so tell reaches
        // AppEvents and does not call this lambda again.
        hooks.onPause = [recording, tell = hooks.onPause](bool paused) {
            recording->Pause(paused);
            if (tell) tell(paused);
        };
        hooks.onFocus = [recording, tell = hooks.onFocus](bool focused) {
            recording->Focus(focused);
            if (tell) tell(focused);
        };
        // Closing an advertisement goes through the overlay, not the game's buttons.
        hooks.overlayPointer = [recording, overlay = hooks.overlayPointer](int pointer, float x, float y,
                                                                           PointerPhase phase) {
            sdk::SimulatedAdNetwork* net = sdk::AdNetwork::Simulated();
            // The state is compared before and after the overlay's turn: showing first and gone
            // afterwards means this very call closed the advertisement, and that is what gets
            // recorded. A tap that merely clicks the card leaves it showing and records no close.
            const bool showing = net && net->Showing();
            const bool took = overlay && overlay(pointer, x, y, phase);
            if (showing && !net->Showing()) recording->CloseAd();
            return took;
        };
        // The world is captured by reference, so it has to be alive when onEnd runs; the dump is
        // taken from its final state.
        hooks.onEnd = [recording, &world, path = o.record] {
            std::string why;
            if (recording->Finish(bot::ReplayDump(world, recording->seconds()), &why))
                engine::Log::Info("snackyard: recorded the game to " + path);
            else
                engine::Log::ProgramError("snackyard: " + why);
        };
    }
    if (o.autoplay) {
        // A custom deleter detaches the bot before freeing it, which make_shared could not do. The
        // autoplay hook holds the last reference once this block ends, so dropping the hook is
        // what detaches the bot.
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
