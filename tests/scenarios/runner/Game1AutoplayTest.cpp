// Restaurant 1 played by the bot, headless: what half an hour of play builds, that the
// first customer pays soon, that a run repeats itself exactly (with standing navigation
// agents set aside or not), and that a restart finds everything where it was.
#include <gtest/gtest.h>

#include <sstream>

#include "bot/run/FullyBuilt.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/SceneManager.h"
#include "scenarios/runner/RunnerKit.h"

namespace {

using runnertest::kFullLength;

TEST(Game1Autoplay, HalfAnHourBuildsAndServes) {
    // The runner's own check is 1800 s; unoptimised builds play 600 s against goals
    // scaled to that stretch (the bot has 6 to 7 stations by then).
    const double seconds = kFullLength ? 1800 : 600;
    const int wantUnlocked = kFullLength ? 8 : 6;
    const std::string dir = runnertest::ScratchDir();
    nlohmann::ordered_json dump = runnertest::Play(runnertest::Settings(dir), seconds);

    EXPECT_EQ(dump["scene"], "Game_1");
    EXPECT_DOUBLE_EQ(dump["time"].get<double>(), seconds);
    EXPECT_GE(dump["unlocked"].get<int>(), wantUnlocked);
    EXPECT_GE(dump["customersServed"].get<int>(), 20);
    EXPECT_GE(dump["customersCreated"].get<int>(), dump["customersServed"].get<int>());
    // The staff office is built by then, and its panel (a tap on the hire row) took on help.
    EXPECT_GE(dump["staff"].get<int>(), 1);
    EXPECT_EQ(dump["upgrades"]["staffEmployLevel"], dump["staff"]);
    // The save file holds exactly the money the game shows.
    nlohmann::json save = runnertest::ReadJsonFile(dir + "/SaveData.json");
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["playerMoney"].get<int>(), dump["money"].get<int>());
}

TEST(Game1Autoplay, FirstCustomerPaysWithinTwoMinutes) {
    auto run = runnertest::Open(runnertest::Settings(runnertest::ScratchDir()));
    double paidAt = -1;
    while (run->GameSeconds() < 120 && paidAt < 0) {
        run->Advance(0.5);
        if (run->Served() > 0) paidAt = run->GameSeconds();
    }
    EXPECT_GT(paidAt, 0) << "nobody paid in the first two minutes";
}

TEST(Game1Autoplay, SameSeedAndFreshFolderGiveTheSameRun) {
    const double seconds = kFullLength ? 1800 : 200;
    std::string a = runnertest::Play(runnertest::Settings(runnertest::ScratchDir("a")), seconds).dump(2);
    std::string b = runnertest::Play(runnertest::Settings(runnertest::ScratchDir("b")), seconds).dump(2);
    EXPECT_EQ(a, b);
    // And the seed matters: another seed plays another game.
    std::string c = runnertest::Play(runnertest::Settings(runnertest::ScratchDir("c"), "Game_1", true, 2), seconds).dump(2);
    EXPECT_NE(a, c);
}

// Navigation sets standing agents aside when the crowd could not move them; the built
// restaurant, full of customers standing in line and at tables, must play exactly as it does
// with every agent in every update.
TEST(Game1Autoplay, StandingAgentsSetAsideChangeNothingInTheBuiltRestaurant) {
    const double seconds = kFullLength ? 600 : 300;
    std::string dumps[2];
    int setAside[2] = {0, 0};
    for (int rest = 0; rest < 2; ++rest) {
        const std::string dir = runnertest::ScratchDir(rest ? "rest" : "all");
        const bot::RunSettings s = runnertest::Settings(dir, "Game_1", true);
        ASSERT_TRUE(bot::SaveFullyBuilt(dir, s));
        auto run = runnertest::Open(s);
        run->bot()->SetLastRestaurant(1);  // it stays in the built restaurant
        engine::NavSystem& nav = run->world().Get<engine::NavSystem>();
        nav.restStill = rest == 1;
        for (double t = 0; t < seconds; t += 1.0) {
            run->Advance(1.0);
            setAside[rest] += nav.RestingLastUpdate();
        }
        dumps[rest] = run->Dump().dump(2);
    }
    // Where the two runs part, if they do: the first line of the dumps that differs.
    std::istringstream all(dumps[0]), rest(dumps[1]);
    std::string a, b;
    int line = 1;
    while (std::getline(all, a) && std::getline(rest, b) && a == b) ++line;
    EXPECT_TRUE(dumps[0] == dumps[1]) << "the dumps differ from line " << line << ": " << a << " / " << b;
    EXPECT_EQ(setAside[0], 0);
    EXPECT_GT(setAside[1], 0);
}

TEST(Game1Autoplay, BootReopensTheRestaurantAsItWasLeft) {
    const std::string dir = runnertest::ScratchDir();
    nlohmann::ordered_json played = runnertest::Play(runnertest::Settings(dir), 240);
    ASSERT_GE(played["unlocked"].get<int>(), 4);

    // A cold start through the boot scene, nobody at the stick.
    auto run = runnertest::Open(runnertest::Settings(dir, "", false));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Boot");
    // The bar takes 4.5 s, and the app-open ad of the launch holds the game for its 5 s.
    run->Advance(11);
    nlohmann::ordered_json back = run->Dump();
    EXPECT_EQ(back["scene"], "Game_1");
    EXPECT_EQ(back["money"], played["money"]);
    EXPECT_EQ(back["nodes"], played["nodes"]);
    EXPECT_EQ(back["piles"], played["piles"]);  // uncollected money stays on its pile
    // Customers made since installation are counted on (the counter made one more since).
    EXPECT_GE(back["customersCreated"].get<int>(), played["customersCreated"].get<int>());
}

}  // namespace
