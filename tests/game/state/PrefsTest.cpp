/*
 * Checks the game's stored preferences: their defaults, the exact key names, the repair of damaged
 * content and the gathering of writes. Values go in through Prefs or as a hand-written prefs.json
 * and are read back through Prefs or PlayerPrefs. Reload between the two steps makes the store
 * forget its memory, so that what is read comes from the file. A test that writes the file itself
 * has to call Reload before its first read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/WriteBehind.h"

#include "engine/clock/Clock.h"
#include "engine/log/Log.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "game/state/Prefs.h"
#include "game/state/TempDataDir.h"

using game::Prefs;

TEST(Prefs, FreshInstallDefaults) {
    testsupport::TempDataDir dir;
    EXPECT_EQ(Prefs::LoadingSceneAtBoot(), 1);
    EXPECT_EQ(Prefs::LoadingSceneOnMap(), 0);
    EXPECT_EQ(Prefs::Music(), 0);  // music, sound and vibration on
    EXPECT_EQ(Prefs::Sound(), 0);
    EXPECT_EQ(Prefs::Haptic(), 0);
    EXPECT_EQ(Prefs::SpecialOrderType(), 1);
    // Reads the same stored value as the getter above, but falls back to 0 instead of 1 when
    // nothing is stored.
    EXPECT_EQ(Prefs::SpecialOrderTypeForPick(), 0);
    EXPECT_EQ(Prefs::CreatTime(), 0.f);
    EXPECT_EQ(Prefs::ShowAnim(), 0);
    // No start time yet reads as now, in a form that parses back.
    auto parsed = engine::Clock::Parse(Prefs::LastStartTime());
    ASSERT_TRUE(parsed);
    // The tolerance covers the time between the two clock readings and a fraction of a second lost
    // in the text form.
    EXPECT_LT(std::chrono::abs(*parsed - engine::Clock::Now()), std::chrono::seconds(2));
}

TEST(Prefs, KeysAreStoredExactlyAsNamed) {
    testsupport::TempDataDir dir;
    Prefs::SetCreatTime(240.f);
    Prefs::SetIsCreat(1);
    Prefs::SetCreatLevel(2);
    Prefs::SetIsUnLockSpecialOrder(1);
    Prefs::SetDeliveryTime(300.f);
    Prefs::SetSpecialOrderType(2);
    Prefs::SetTotal(7);
    engine::PlayerPrefs::Reload();  // from the file
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("CreatTime"), 240.f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsCreat"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CreatLevel"), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsUnLockSpecialOrder"), 1);
    // This key starts with a small letter, unlike CreatTime. Changing the spelling would leave
    // values already stored under the old key unread.
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("deliveryTime"), 300.f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("total"), 7);
    EXPECT_EQ(Prefs::SpecialOrderType(), 2);
    EXPECT_EQ(Prefs::SpecialOrderTypeForPick(), 2);
}

TEST(Prefs, MoneyPileCountDefaultsToTheStartCountUntilWritten) {
    testsupport::TempDataDir dir;
    const std::string key = "Game_1:Table1/Money (Transform)";
    EXPECT_EQ(Prefs::MoneyPile(key, 12), 12);  // the pile's start count until written
    // A written 0 is a value of its own; an emptied pile must not go back to its start count of
    // 12.
    Prefs::SetMoneyPile(key, 0);
    EXPECT_EQ(Prefs::MoneyPile(key, 12), 0);
}

TEST(Prefs, UnreadableStoreIsKeptAsideAndTheBootStillFindsRestaurant1) {
    testsupport::TempDataDir dir;
    ASSERT_TRUE(engine::Files::WriteAtomic(dir.path + "/prefs.json", "{\"ints\":{\"LoadingScene\":"));
    engine::PlayerPrefs::Reload();
    // Starts after Reload and must still catch the message, so the file is read at the first
    // getter and not by Reload.
    engine::LogCapture log;
    EXPECT_EQ(Prefs::LoadingSceneAtBoot(), 1);
    EXPECT_EQ(dir.FilesStartingWith("prefs.json.broken-").size(), 1u);
    EXPECT_TRUE(log.Contains(dir.path + "/prefs.json"));
}

// Damaged entries are dropped or clamped one by one; the others are kept, the original is
// kept aside, and the store written back holds what was kept.
TEST(Prefs, DamagedEntriesAreDroppedOrClampedAndTheRestIsKept) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void()> check;
        bool keptAside;
    };
    // Numbers out of range are clamped, so 1099511627776 becomes 2147483647. Entries of the wrong
    // kind are dropped: the text "7" and the fraction 1.5 go, while 1.0 is accepted as 1. The pile
    // of 2147483647 is a valid integer for the store, so no copy is kept aside; Prefs limits it
    // when reading, and raises -4 to 0.
    const Case cases[] = {
        {"int beyond float and 32 bits", R"({"ints":{"total":1e20,"Music":1099511627776,"Sound":1}})",
         [] {
             EXPECT_EQ(engine::PlayerPrefs::GetInt("total"), 2147483647);
             EXPECT_EQ(engine::PlayerPrefs::GetInt("Music"), 2147483647);
             EXPECT_EQ(Prefs::Sound(), 1);
         },
         true},
        {"a section that is no object", R"({"ints":5,"floats":{"CreatTime":240},"strings":{"lastStartTime":"x"}})",
         [] {
             EXPECT_EQ(Prefs::CreatTime(), 240.f);
             EXPECT_EQ(engine::PlayerPrefs::GetString("lastStartTime"), "x");
         },
         true},
        {"wrong kinds and a fraction", R"({"ints":{"total":"7","IsCreat":1.5,"CanSell":1.0},"floats":{"CreatTime":1e300}})",
         [] {
             EXPECT_FALSE(engine::PlayerPrefs::HasKey("total"));
             EXPECT_FALSE(engine::PlayerPrefs::HasKey("IsCreat"));
             EXPECT_EQ(Prefs::CanSell(), 1);
             EXPECT_EQ(Prefs::CreatTime(), std::numeric_limits<float>::max());
         },
         true},
        {"money pile beyond what a pile can lay out", R"({"ints":{"pile":2147483647,"minus":-4}})",
         [] {
             EXPECT_EQ(Prefs::MoneyPile("pile", 0), Prefs::kMaxPileCount);
             EXPECT_EQ(Prefs::MoneyPile("minus", 0), 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataDir dir;
        ASSERT_TRUE(engine::Files::WriteAtomic(dir.path + "/prefs.json", c.text));
        engine::PlayerPrefs::Reload();
        engine::LogCapture log;
        c.check();
        EXPECT_EQ(dir.FilesStartingWith("prefs.json.broken-").size(), c.keptAside ? 1u : 0u);
        // Holds for the pile case too, where the file is not set aside.
        EXPECT_TRUE(log.Contains(dir.path + "/prefs.json"));
        // Keeps the message short, so that the content of a damaged file does not flood the log.
        for (const std::string& line : log.Lines()) EXPECT_LT(line.size(), 400u);
        // What was kept is what the next start reads.
        engine::PlayerPrefs::Reload();
        // Must give the same answers from the file that was written back as from the damaged one.
        c.check();
    }
}

// The store keeps its values in memory: a frame that sets many keys writes the file once.
TEST(Prefs, AFrameOfChangesIsOneWrite) {
    testsupport::TempDataDir dir;
    engine::World world;
    world.MakeCurrent();
    struct Setter : engine::Component {
        void Update() override {
            // Each step reads the total it has just set, so reaching 20 also shows that changes
            // are visible before they are written.
            for (int i = 0; i < 20; ++i) Prefs::SetTotal(Prefs::Total() + 1);
            Prefs::SetMusic(1);
            Prefs::SetCreatTime(3.5f);
        }
    };
    world.CreateGameObject("setter")->AddComponent<Setter>();
    // The counter runs on across tests, so only the difference is compared.
    const long before = engine::WriteBehind::WritesDone();
    world.Step(1.f / 60);
    // Completes the pending write, so that it is counted below and Reload finds it in the file.
    engine::WriteBehind::Flush();
    EXPECT_EQ(engine::WriteBehind::WritesDone() - before, 1);
    engine::PlayerPrefs::Reload();
    EXPECT_EQ(Prefs::Total(), 20);
    EXPECT_EQ(Prefs::Music(), 1);
    EXPECT_EQ(Prefs::CreatTime(), 3.5f);
}
