#include "game/session/GameSession.h"

#include "engine/clock/Clock.h"
#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/input/Joystick.h"
#include "engine/random/Random.h"
#include "engine/registry/EngineComponents.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "game/registry/GameComponents.h"
#include "game/state/SaveData.h"
#include "game/ui/PlayerSettings.h"
#include "game/ui/StaticData.h"

namespace game {

void GameSession::Start(engine::World& world, const Settings& settings) {
    world.MakeCurrent();
    engine::Joystick::Release();
    if (!settings.dataDir.empty()) engine::Files::SetPersistentDataPath(settings.dataDir);
    engine::PlayerPrefs::Reload();
    // A save that cannot be used goes aside (with the progress kept in the preferences)
    // before a money pile or the guide reads its key.
    SaveData::Open();
    // The language, text size, motion and hand the player chose (a first launch picks the
    // system's language).
    PlayerSettings::Apply();
    engine::EventBus::Instance().Clear();
    engine::Random::InitState(static_cast<int>(settings.seed));
    // The robot's working time lasts one run of the game, not one process: a game started
    // after another in the same process starts with the robot uncharged.
    StaticData::RobotTime = 0;
    // A pinned clock counts from the world's time now, so the world must be current first.
    if (settings.startTime) engine::Clock::SetFixedStart(*settings.startTime);
    else engine::Clock::UseSystemClock();
    engine::RegisterEngineComponents();
    RegisterGameComponents();
}

void GameSession::Start(engine::World& world, unsigned seed) {
    Settings settings;
    settings.seed = seed;
    Start(world, settings);
}

}  // namespace game
