// The start of a game session: whatever the last session (or test) left behind, the stick,
// the preferences, the event bus, the generator, the clock and the component types all
// start from the same place.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/clock/Clock.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/input/Joystick.h"
#include "engine/random/Random.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/WriteBehind.h"
#include "game/session/GameSession.h"
#include "game/state/TempDataDir.h"

namespace {

using game::GameSession;

std::vector<uint32_t> Draws(int n) {
    std::vector<uint32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(engine::Random::NextUInt());
    return v;
}

TEST(GameSession, StartsEveryPieceFromTheSamePlaceWhateverCameBefore) {
    testsupport::TempDataDir dir;
    // The session's folder holds a preference; the last session ran elsewhere.
    engine::PlayerPrefs::SetInt("Music", 1);
    engine::WriteBehind::Flush();
    const std::string other = dir.path + "/other";
    std::filesystem::create_directories(other);
    engine::Files::SetPersistentDataPath(other);
    engine::PlayerPrefs::Reload();
    ASSERT_FALSE(engine::PlayerPrefs::HasKey("Music"));
    // ... and left the stick held, a listener, a used generator and the system clock.
    engine::Joystick::Set({1.f, 0.f});
    int heard = 0;
    engine::EventBus::Instance().AddListener("SetWork", [&heard] { ++heard; });
    engine::Random::InitState(99);
    engine::Clock::UseSystemClock();

    engine::World old, world;
    old.MakeCurrent();
    GameSession::Settings s;
    s.seed = 7;
    s.dataDir = dir.path;
    s.startTime = engine::Clock::Parse("2026-01-01 12:00:00");
    GameSession::Start(world, s);

    EXPECT_EQ(engine::World::Current(), &world);
    EXPECT_FALSE(engine::Joystick::IsHeld());
    EXPECT_EQ(engine::Files::PersistentDataPath(), dir.path);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music"), 1);
    engine::EventBus::Instance().Raise("SetWork");
    EXPECT_EQ(heard, 0);
    const std::vector<uint32_t> drawn = Draws(3);
    engine::Random::InitState(7);
    EXPECT_EQ(drawn, Draws(3));
    ASSERT_TRUE(engine::Clock::IsFixed());
    EXPECT_EQ(engine::Clock::Format(engine::Clock::Now()), "2026-01-01 12:00:00");
    world.Run(2.f, 0.5f);
    EXPECT_EQ(engine::Clock::Format(engine::Clock::Now()), "2026-01-01 12:00:02");  // the clock follows the game
    // The engine's types and those of every game folder, the economy values among them.
    for (const char* type : {"BoxCollider", "Text", "GameManager", "ValueTemplate", "BeginnersGuide", "StaffManager"})
        EXPECT_TRUE(engine::ComponentRegistry::Instance().Has(type)) << type;

    // Without a folder or a start time: the folder stays, the clock is the system's.
    GameSession::Start(world, 3);
    EXPECT_EQ(engine::Files::PersistentDataPath(), dir.path);
    EXPECT_FALSE(engine::Clock::IsFixed());
    const std::vector<uint32_t> seeded = Draws(3);
    engine::Random::InitState(3);
    EXPECT_EQ(seeded, Draws(3));
}

}  // namespace
