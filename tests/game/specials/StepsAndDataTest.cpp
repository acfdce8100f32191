// The reward steps raised by built station levels, and the special customers' data that
// outlives scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/events/EventBus.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "game/specials/SpecialMoneyUp.h"
#include "game/specials/SpecialsFixture.h"

namespace {

using namespace specialstest;

TEST(SpecialMoneyUp, EachBuiltLevelRaisesItsStepsAndRedrawsTheAmounts) {
    Specials s;
    // Three entries per list give steps 0 to 2, so the two raises each counter gets below end on
    // the last entry.
    s.values->specialCusotmerMoney = {300, 500, 800};
    s.values->moneyNum = {100, 200, 400};
    s.Frame();  // the HUD listens for "FlushedMoney" from its start
    // Counts the redraw events: one is expected per built level, whichever flags it carries, so
    // three levels give 3.
    int shown = 0;
    engine::EventBus::Instance().AddListener("ShowText", [&shown] { ++shown; });
    s.panel->deliveryUI->SetActive(true);
    auto level = [&](bool special, bool ads) {
        // The flags have to be set before the component wakes: the checks below run no frame in
        // between, so the raise happens during the release itself.
        s.world.HoldLifecycle();
        GameObject* go = s.world.CreateGameObject("Level");
        auto* up = go->AddComponent<SpecialMoneyUp>();
        up->specialCostumerUp = special;
        up->adsMoneyUp = ads;
        s.world.ReleaseLifecycle({go});
    };
    // Both counters go from 0 to 1, and the text shows entry 1 of the customer amounts, 500.
    level(true, true);
    EXPECT_EQ(s.panel->specialCostumerMoneyLevel, 1);
    EXPECT_EQ(s.hud->moneyLevel, 1);
    EXPECT_EQ(s.panel->moneyTxt->text, "500");
    level(true, false);
    // This level moves only the HUD's counter to 2; the customer step stays at 2 from the level
    // before, hence 800.
    level(false, true);
    EXPECT_EQ(s.panel->specialCostumerMoneyLevel, 2);
    EXPECT_EQ(s.hud->moneyLevel, 2);
    EXPECT_EQ(s.panel->moneyTxt->text, "800");
    EXPECT_EQ(shown, 3);
}

TEST(SpecialCoustomerData, OutlivesASceneLoadWhileTheChairItRemembersDoesNot) {
    Specials s;
    std::filesystem::path root = std::filesystem::path(s.dir.path) / "assets";
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "Game_6.json") << R"({"objects": [{"name": "Six"}]})";
    std::ofstream(root / "scenes" / "Game_7.json") << R"({"objects": [{"name": "Seven"}]})";
    engine::Assets::SetRoot(root.string());
    ASSERT_TRUE(s.world.Get<engine::SceneManager>().Load("Game_6"));  // what is made now belongs to it

    // Made after the first load, so the table and its chairs go away with that scene.
    TableController* table = s.MakeTable(4, {4.f, 0.f, -4.f});
    SpecialCoustomerData* data = SpecialCoustomerData::Ensure();
    ASSERT_EQ(SpecialCoustomerData::Ensure(), data);  // one per run
    Transform* chair = s.stages->GetSpeicalCostumerChair();
    ASSERT_EQ(chair, table->chairsPos[0].get());
    // The only table is already taken, so a fresh search could not hand out this chair again.
    EXPECT_EQ(data->GetBigKingPos(), chair);  // remembered, not reserved again
    EXPECT_FALSE(table->isAvailable);

    ASSERT_TRUE(s.world.Get<engine::SceneManager>().Load("Game_7"));
    EXPECT_EQ(SpecialCoustomerData::Instance.get(), data);
    // The reference reads null once its chair is destroyed, so no stale seat carries over into the
    // new scene.
    EXPECT_EQ(data->bigKingPos.get(), nullptr);
    EXPECT_EQ(Presence<ISpecialSeats>::Get(), data);
    // A second one brought by a scene steps aside.
    s.world.CreateGameObject("Another")->AddComponent<SpecialCoustomerData>();
    s.Frame();
    EXPECT_EQ(SpecialCoustomerData::Instance.get(), data);
    EXPECT_EQ(s.world.FindObjectsOfType<SpecialCoustomerData>().size(), 1u);
    // The asset root is static and would otherwise still point at this test's directory in later
    // tests.
    engine::Assets::SetRoot("");
}

}  // namespace
