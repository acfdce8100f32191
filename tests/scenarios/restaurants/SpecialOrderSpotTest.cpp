// Restaurant 3's special customer waits where nobody fills the order by accident: a player
// who only stands at the coffee machine's pick-up spot takes coffee and gives none of it away.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/player/CarryItemCtrl.h"
#include "scenarios/runner/RunnerKit.h"

namespace {

// Restaurant 3 with its first stations built (the coffee machine at level 2, the counter with
// its cashier) and a special order of 25 items just placed, nothing delivered yet.
std::string RestaurantThreeWithAnOrder() {
    const std::string dir = runnertest::ScratchDir("order3");
    std::ifstream in(std::filesystem::path(SNACK_SOURCE_DIR) / "tests/scenarios/specials/data/SaveData.json");
    nlohmann::json save = nlohmann::json::parse(in);
    save["currentLevel"] = 3;
    save["levelCount"] = 3;
    save["level3"] = save["level1"];
    save["level3"]["levelId"] = 3;
    std::ofstream(std::filesystem::path(dir) / "SaveData.json") << save.dump();
    nlohmann::json prefs = {{"ints", {{"IsUnLockSpecialOrder", 1}, {"SpecialOrderType", 1}, {"LoadingScene", 3},
                                      {"IsCreat", 1}, {"CreatLevel", 3}, {"CanSell", 1}, {"BurgerNum", 0}}},
                            {"floats", {{"CreatTime", 0.0}, {"deliveryTime", 300.0}}},
                            {"strings", nlohmann::json::object()}};
    std::ofstream(std::filesystem::path(dir) / "prefs.json") << prefs.dump();
    return dir;
}

TEST(SpecialOrderSpot, StandingAtTheCoffeeMachineFillsNoOrder) {
    auto run = runnertest::Open(runnertest::Settings(RestaurantThreeWithAnOrder(), "Game_3", false));
    run->Advance(3);
    ASSERT_EQ(run->Dump()["specialOrder"]["customerInScene"], true) << run->Dump()["specialOrder"].dump();
    engine::World& w = run->world();
    engine::GameObject* player = w.Find("Player");
    engine::GameObject* front = w.Find("Stations/BurgerMachine1/Level1/Machine/StaffSpot");
    ASSERT_TRUE(player && front);
    // Where the bot (and the staff) stand to take coffee: the machine's front.
    const engine::Vector3 spot = front->transform()->position();
    for (int i = 0; i < 30 * 4; ++i) {
        player->transform()->SetPosition(spot);
        run->Advance(0.25);
    }
    auto* carry = player->GetComponent<game::CarryItemCtrl>();
    ASSERT_NE(carry, nullptr);
    EXPECT_GT(carry->carryCount, 0) << "the player took no coffee: the spot is not the pick-up spot";
    EXPECT_EQ(run->Dump()["specialOrder"]["BurgerNum"], 0) << run->Dump()["specialOrder"].dump();
}

}  // namespace
