// Offline earnings: crediting the time away, the rate and cap table, and paying out.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine/clock/Clock.h"
#include "engine/core/World.h"
#include "engine/store/Files.h"
#include "game/session/GameSession.h"
#include "game/state/GameManager.h"
#include "game/state/Prefs.h"
#include "game/state/SaveData.h"
#include "game/state/TempDataDir.h"

using game::GameLevel;
using game::GameManager;
using game::Prefs;
using game::SaveData;

namespace {

using Clock = std::chrono::system_clock;

// Takes calendar values as people write them and shifts them to what std::tm holds: years from
// 1900 and months from 0, so June 2026 becomes 126 and 5. timegm reads the fields as UTC, so the
// result does not depend on the TZ setting.
Clock::time_point Utc(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return Clock::from_time_t(timegm(&tm));
}

const Clock::time_point kNow = Utc(2026, 6, 1, 12, 0, 0);

// A game manager in a world with the clock pinned to kNow; no frame runs, so nothing of
// the start-up happens unless a test asks for it.
struct Offline {
    // Members are destroyed in reverse order, so the folder outlives the world and is still there
    // while the world is torn down.
    testsupport::TempDataDir dir;
    engine::World world;
    GameManager* gm = nullptr;
    explicit Offline(int currentLevel = 1) {
        game::GameSession::Settings session;
        session.startTime = kNow;
        game::GameSession::Start(world, session);
        gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->currentLevel = currentLevel;
    }
    // The fixed clock is shared by the whole process; left in place, it would carry over into the
    // next test.
    ~Offline() { engine::Clock::UseSystemClock(); }
    void StampAgo(std::chrono::seconds ago) { Prefs::SetLastStartTime(GameManager::FormatStartTime(kNow - ago)); }
};

// The empty station list matters: it marks the restaurant as saved, and a slot without one is
// credited no time.
GameLevel Saved(int e, int m, int seconds) {
    GameLevel g;
    g.saveNodes.emplace();
    g.staffEmployLevel = e;
    g.offlineMoneyLevel = m;
    g.offlineTime = seconds;
    return g;
}

}  // namespace

TEST(OffLineMoney, RateCapAndOfferPerRestaurant) {
    struct Case {
        int level, e, m, seconds;
        int rate, cap, offer;
    };
    // The offer is the rate times the whole minutes away, held to the cap. Restaurant 1 at levels
    // 0 earns 3 x 30 = 90 in half an hour and is cut to 70; restaurant 3 earns 24 x 60 = 1440 and
    // is cut to 1310.
    const Case cases[] = {
        {1, 0, 0, 30 * 60, 3, 70, 70},       // 30 minutes away: the cap
        {1, 0, 0, 119, 3, 70, 3},            // 119 s are one whole minute
        {1, 0, 0, 59, 3, 70, 0},             // less than a minute pays nothing
        {1, 2, 1, 600, 2 + 10 + 3, 600 + 160 + 70, 150},
        {2, 2, 1, 600, 27, 1680, 270},       // 8 + 15 + 4 per minute, 900 + 540 + 240
        {3, 0, 1, 60 * 60, 24, 1310, 1310},  // 19 + 5 per minute
        {4, 3, 3, 60 * 60, 0, 0, 0},         // no table beyond restaurant 3
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameManager::OffLineMoneyRatio(c.level, c.e, c.m), c.rate) << c.level << " " << c.e << " " << c.m;
        EXPECT_EQ(GameManager::OffLineMoneyMax(c.level, c.e, c.m), c.cap) << c.level;
        EXPECT_EQ(GameManager::OffLineMoney(c.level, Saved(c.e, c.m, c.seconds)), c.offer) << c.level << " " << c.seconds;
    }
}

TEST(OffLineMoney, OperationsReadTheSlotFromTheFile) {
    Offline o;
    SaveData d;
    d.level2 = Saved(2, 1, 10 * 60 + 30);
    SaveData::WriteSaveData(d);
    EXPECT_EQ(o.gm->GetLevelOffLineTime(2), 630);
    EXPECT_EQ(o.gm->GetOffLineMoneyRatio(2), 27);
    EXPECT_EQ(o.gm->GetOffLineMoneyMax(2), 1680);
    // 630 s hold ten whole minutes, so the offer is 10 x 27 and the odd 30 s add nothing.
    EXPECT_EQ(o.gm->GetOffLineMoney(2), 270);
    // Slot numbers outside 1 to 3 give 0.
    EXPECT_EQ(o.gm->GetLevelOffLineTime(0), 0);
    EXPECT_EQ(o.gm->GetOffLineMoney(7), 0);

    o.gm->OffLineMoneyLevelUp(2);
    EXPECT_EQ(SaveData::ReadSaveData().level2.offlineMoneyLevel, 2);
    // The money level does not add evenly to the rate: 15 at level 1 but 34 at level 2, which
    // makes 46 here.
    EXPECT_EQ(o.gm->GetOffLineMoneyRatio(2), 8 + 2 * 34 / 2 + 4);
    o.gm->ClearLevelOffLineTime(2);
    EXPECT_EQ(o.gm->GetLevelOffLineTime(2), 0);
    EXPECT_EQ(SaveData::ReadSaveData().level2.offlineMoneyLevel, 2) << "clearing keeps the level";
}

TEST(OffLineTime, StartCreditsEverySavedRestaurantAndRenewsTheStamp) {
    Offline o;
    SaveData d;
    d.level1 = Saved(0, 0, 100);
    d.level2 = Saved(0, 0, 0);
    SaveData::WriteSaveData(d);  // restaurant 3 was never saved
    o.StampAgo(std::chrono::hours(1));

    o.gm->SaveOffLineTime();
    SaveData after = SaveData::ReadSaveData();
    // Time not yet claimed is kept and the hour is added to it: 100 + 3600.
    EXPECT_EQ(after.level1.offlineTime, 3700);
    EXPECT_EQ(after.level2.offlineTime, 3600);
    EXPECT_EQ(after.level3.offlineTime, 0);
    EXPECT_FALSE(after.level3.saveNodes) << "a restaurant never saved stays unsaved";
    EXPECT_EQ(o.gm->GetOffLineMoney(3), 0);
    EXPECT_EQ(Prefs::LastStartTime(), "2026-06-01T12:00:00Z");

    o.gm->SaveOffLineTime();  // at once again: nothing more
    EXPECT_EQ(SaveData::ReadSaveData().level1.offlineTime, 3700);
}

TEST(OffLineTime, BadStampsAndClocksCreditNothingNegative) {
    struct Case {
        const char* name;
        std::string stamp;
        int stored;
        int expected;
    };
    const std::string ahead = GameManager::FormatStartTime(kNow + std::chrono::hours(5));
    // A stamp that is missing, unreadable or in the future leaves the stored time as it was. A
    // negative stored time counts as 0 before the 30 s are added. The last case adds about 1.78
    // billion seconds since 1970 to 2 billion, which passes the 32-bit limit and has to stop there
    // instead of wrapping to a negative number.
    const Case cases[] = {
        {"missing", "", 50, 50},
        {"unreadable", "yesterday-ish", 50, 50},
        {"clock set back", ahead, 50, 50},
        {"negative time in the file", GameManager::FormatStartTime(kNow - std::chrono::seconds(30)), -4000, 30},
        {"older local form", engine::Clock::Format(kNow - std::chrono::seconds(90)), 0, 90},
        {"years away saturate", "1970-01-01T00:00:00Z", 2000000000, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        Offline o;
        SaveData d;
        d.level1 = Saved(0, 0, c.stored);
        SaveData::WriteSaveData(d);
        if (!c.stamp.empty()) Prefs::SetLastStartTime(c.stamp);
        // Asked before anything is credited, while the -4000 is still in the file.
        EXPECT_GE(o.gm->GetLevelOffLineTime(1), 0) << c.name;
        o.gm->SaveOffLineTime();
        EXPECT_EQ(SaveData::ReadSaveData().level1.offlineTime, c.expected) << c.name;
        // A stamp ahead of the clock is kept; in the other cases the stamp ends at kNow.
        EXPECT_EQ(Prefs::LastStartTime(), c.stamp == ahead ? ahead : "2026-06-01T12:00:00Z") << c.name;
        EXPECT_GE(o.gm->GetOffLineMoney(1), 0) << c.name;
    }
}

// Setting the clock back and forward again pays nothing twice: the stamp credited last
// never moves backwards, so each stretch of real time is credited once.
TEST(OffLineTime, TheClockSetBackAndForwardAgainCreditsNoStretchTwice) {
    Offline o;
    SaveData d;
    d.level1 = Saved(0, 0, 0);
    SaveData::WriteSaveData(d);
    o.StampAgo(std::chrono::hours(0));
    int credited = 0;
    for (int cycle = 0; cycle < 3; ++cycle) {
        // A day back, the stamp lies in the future, so nothing is credited and the stamp stays at
        // kNow. Were it moved back here, the return to kNow below would credit 86400 s in each
        // cycle.
        engine::Clock::SetFixedStart(kNow - std::chrono::hours(24));
        o.gm->SaveOffLineTime();
        engine::Clock::SetFixedStart(kNow);
        o.gm->SaveOffLineTime();
        credited = SaveData::ReadSaveData().level1.offlineTime;
    }
    EXPECT_EQ(credited, 0);
    engine::Clock::SetFixedStart(kNow + std::chrono::hours(1));
    o.gm->SaveOffLineTime();
    EXPECT_EQ(SaveData::ReadSaveData().level1.offlineTime, 3600);
}

TEST(OffLineTime, HugeLevelsAndTimesStayInsideTheCap) {
    // Rate times minutes is far beyond 32 bits here, so the product must not wrap before it is
    // compared with the cap. For restaurant 1 the cap still fits, at 60,000,470; for restaurant 3
    // the cap itself reaches the limit.
    GameLevel g = Saved(5, 100000, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(GameManager::OffLineMoneyRatio(1, 5, 100000), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(GameManager::OffLineMoney(1, g), 600 * 100000 + 80 * 5 + 70);
    EXPECT_EQ(GameManager::OffLineMoney(3, Saved(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                                                 std::numeric_limits<int32_t>::max())),
              std::numeric_limits<int32_t>::max());
}

TEST(OffLineTime, DaylightSavingChangeNeitherAddsNorTakesAnHour) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the text getenv returned; afterwards the pointer only
    // tells whether TZ was set at all.
    std::string saved = old ? old : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    {
        testsupport::TempDataDir dir;
        engine::World world;
        world.MakeCurrent();
        // 01:30 local winter time; the clocks jump from 02:00 to 03:00 in between.
        const Clock::time_point before = Utc(2026, 3, 29, 0, 30, 0);
        engine::Clock::SetFixedStart(before);
        auto* gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        SaveData d;
        d.level1 = Saved(0, 0, 0);
        SaveData::WriteSaveData(d);
        // There is no stamp yet, so this call credits nothing and only sets the starting point.
        gm->SaveOffLineTime();
        // The wall clock moves from 01:30 to 03:30 while one real hour passes; a difference taken
        // from local times would credit 7200 s.
        engine::Clock::SetFixedStart(before + std::chrono::hours(1));  // 03:30 local summer time
        gm->SaveOffLineTime();
        EXPECT_EQ(SaveData::ReadSaveData().level1.offlineTime, 3600);
        engine::Clock::UseSystemClock();
    }
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(OffLineClaim, PaysAndClearsInOneWrite) {
    Offline o;
    SaveData d;
    d.playerMoney = 40;
    d.level1 = Saved(0, 0, 1800);
    SaveData::WriteSaveData(d);
    // No frame has run to load the save, so the manager's own money is set to match the file.
    o.gm->playerMoney = 40;
    // Any write after the first is lost, as if the game died right after it.
    int writes = 0;
    // Returning false abandons a write before its rename. If paying and clearing were two writes,
    // the file would keep only the first, and either the money or the cleared time would be
    // missing.
    engine::Files::SetBeforeRenameHook([&](const std::string&) { return ++writes == 1; });
    o.gm->ClaimOffLineMoney(1, 70);
    engine::Files::SetBeforeRenameHook(nullptr);
    EXPECT_EQ(writes, 1);
    SaveData after = SaveData::ReadSaveData();
    EXPECT_EQ(after.playerMoney, 110);
    EXPECT_EQ(after.level1.offlineTime, 0) << "paid and cleared together: nothing to pay again";
    EXPECT_EQ(o.gm->playerMoney, 110);
}

TEST(OffLineClaim, TheMapNeverWritesAStationList) {
    // Level -1 is the map, where this manager has no stations of its own to save. The calls below
    // must therefore leave the list in the file as it is.
    Offline o(-1);
    SaveData d;
    d.playerMoney = 10;
    d.level1 = Saved(2, 0, 600);
    d.level1.saveNodes->push_back({game::StageType::CustomerDoor, 1, 0});
    SaveData::WriteSaveData(d);
    o.world.Step(1.f / 60.f);  // the map's start-up
    ASSERT_TRUE(o.gm->IsMapScene());
    o.gm->AddMoney(5);
    o.gm->UseMoney(1);
    o.gm->SaveGameData();
    o.gm->OffLineMoneyLevelUp(1);
    SaveData after = SaveData::ReadSaveData();
    ASSERT_TRUE(after.level1.saveNodes);
    EXPECT_EQ(after.level1.saveNodes->size(), 1u);
    EXPECT_EQ(after.level1.staffEmployLevel, 2);
    EXPECT_EQ(after.level1.offlineMoneyLevel, 1);
    // 10 + 5 - 1; raising the offline level takes no money by itself.
    EXPECT_EQ(after.playerMoney, 14) << "the money itself is still kept";
}
