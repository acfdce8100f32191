#include <gtest/gtest.h>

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
    EXPECT_EQ(Prefs::SpecialOrderTypeForPick(), 0);
    EXPECT_EQ(Prefs::CreatTime(), 0.f);
    EXPECT_EQ(Prefs::ShowAnim(), 0);
    // No start time yet reads as now, in a form that parses back.
    auto parsed = engine::Clock::Parse(Prefs::LastStartTime());
    ASSERT_TRUE(parsed);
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
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("deliveryTime"), 300.f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("total"), 7);
    EXPECT_EQ(Prefs::SpecialOrderType(), 2);
    EXPECT_EQ(Prefs::SpecialOrderTypeForPick(), 2);
}

TEST(Prefs, MoneyPileCountDefaultsToTheStartCountUntilWritten) {
    testsupport::TempDataDir dir;
    const std::string key = "Game_1:Table1/Money (Transform)";
    EXPECT_EQ(Prefs::MoneyPile(key, 12), 12);  // the pile's start count until written
    Prefs::SetMoneyPile(key, 0);
    EXPECT_EQ(Prefs::MoneyPile(key, 12), 0);
}

TEST(Prefs, UnreadableStoreIsKeptAsideAndTheBootStillFindsRestaurant1) {
    testsupport::TempDataDir dir;
    ASSERT_TRUE(engine::Files::WriteAtomic(dir.path + "/prefs.json", "{\"ints\":{\"LoadingScene\":"));
    engine::PlayerPrefs::Reload();
    engine::LogCapture log;
    EXPECT_EQ(Prefs::LoadingSceneAtBoot(), 1);
    EXPECT_EQ(dir.FilesStartingWith("prefs.json.broken-").size(), 1u);
    EXPECT_TRUE(log.Contains(dir.path + "/prefs.json"));
}
