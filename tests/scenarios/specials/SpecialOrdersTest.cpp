// Special orders in restaurant 1, headless, with the bot: the first special customer is
// served and paid, a restart finds an open order's customer where it stood with what it had
// been given, and (optimised builds) two hours of play complete orders of both kinds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/store/PlayerPrefs.h"
#include "game/specials/BigStomachKing.h"
#include "game/specials/SpecialCostumer.h"
#include "game/specials/SpecialOrderController.h"
#include "scenarios/runner/RunnerKit.h"

namespace {

// Restaurant 1 with its first stations built and the cashier hired (which opens the special
// orders), a special order due in `creatTime` seconds.
std::string BuiltRestaurant(const std::string& tag, float creatTime, int kind = 1) {
    const std::string dir = runnertest::ScratchDir(tag);
    std::filesystem::copy_file(std::filesystem::path(SNACK_SOURCE_DIR) / "tests/scenarios/specials/data/SaveData.json",
                               std::filesystem::path(dir) / "SaveData.json");
    nlohmann::json prefs = {{"ints", {{"IsUnLockSpecialOrder", 1}, {"SpecialOrderType", kind}, {"LoadingScene", 1}}},
                            {"floats", {{"CreatTime", creatTime}, {"deliveryTime", 300.0}}},
                            {"strings", nlohmann::json::object()}};
    std::ofstream(std::filesystem::path(dir) / "prefs.json") << prefs.dump();
    return dir;
}

TEST(SpecialOrdersInGame1, TheBotServesTheFirstSpecialCustomerAndCollectsItsReward) {
    const std::string dir = BuiltRestaurant("serve", 5.f);
    auto run = runnertest::Open(runnertest::Settings(dir));
    run->Advance(20);
    nlohmann::ordered_json early = run->Dump()["specialOrder"];
    EXPECT_EQ(early["IsCreat"], 1);
    EXPECT_EQ(early["CreatLevel"], 1);
    EXPECT_EQ(early["customerInScene"], true);
    for (int i = 0; i < 300 && run->Dump()["specialOrder"]["completed"]["1"].get<int>() == 0; ++i) run->Advance(1);
    nlohmann::ordered_json done = run->Dump();
    EXPECT_EQ(done["specialOrder"]["completed"]["1"], 1) << done["specialOrder"].dump();
    EXPECT_EQ(done["specialOrder"]["IsCreat"], 0);
    EXPECT_NEAR(done["specialOrder"]["CreatTime"].get<double>(), 240.0, 1.0);
}

TEST(SpecialOrdersInGame1, ComingBackFindsTheWaitingCustomerWithItsItems) {
    // Left with seven items delivered and 123 s to go.
    const std::string dir = BuiltRestaurant("back", 0.f);
    {
        std::ifstream in(std::filesystem::path(dir) / "prefs.json");
        nlohmann::json prefs = nlohmann::json::parse(in);
        prefs["ints"]["IsCreat"] = 1;
        prefs["ints"]["CreatLevel"] = 1;
        prefs["ints"]["CanSell"] = 1;
        prefs["ints"]["BurgerNum"] = 7;
        prefs["floats"]["deliveryTime"] = 123.0;
        std::ofstream(std::filesystem::path(dir) / "prefs.json") << prefs.dump();
    }
    auto run = runnertest::Open(runnertest::Settings(dir, "Game_1", false));
    run->Advance(0.5);
    game::SpecialOrderController* orders = game::SpecialOrderController::Instance.get();
    ASSERT_NE(orders, nullptr) << "the area is not unlocked";
    auto guests = orders->gameObject()->GetComponentsInChildren<game::SpecialCostumer>();
    ASSERT_EQ(guests.size(), 1u);
    game::SpecialCostumer* guest = guests[0];
    EXPECT_EQ(guest->transform()->parent(), orders->endPos.get());
    ASSERT_EQ(guest->itemPos->childCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(guest->itemPos->GetChild(i)->position().y, guest->itemPos->position().y + 0.3f * i, 1e-3f);
    EXPECT_TRUE(guest->itemPanel->activeInHierarchy());
    nlohmann::ordered_json d = run->Dump()["specialOrder"];
    EXPECT_EQ(d["CanSell"], 1);
    EXPECT_EQ(d["customerInScene"], true);
    EXPECT_NEAR(d["deliveryTime"].get<double>(), 123.0 - 0.5, 0.05);  // counted on from the start
}

TEST(SpecialOrdersInGame1, TwoHoursOfPlayCompleteOrdersOfBothKinds) {
    if (!runnertest::kFullLength) GTEST_SKIP() << "two hours of play are for optimised builds";
    nlohmann::ordered_json dump = runnertest::Play(runnertest::Settings(runnertest::ScratchDir()), 7200);
    nlohmann::ordered_json done = dump["specialOrder"]["completed"];
    EXPECT_GE(done["1"].get<int>(), 1) << dump["specialOrder"].dump();
    EXPECT_GE(done["2"].get<int>(), 1) << dump["specialOrder"].dump();
}

}  // namespace
