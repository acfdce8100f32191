// The restaurant check over every restaurant scene, and what it catches.
#include <gtest/gtest.h>

#include "RestaurantCheck.h"
#include "game/dining/CounterController.h"
#include "game/stations/StageNode.h"

namespace restauranttest {
namespace {

// Gives one indented line per problem, so a failed expectation prints the whole list; an empty
// list gives an empty string.
std::string Lines(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += "  " + s + "\n";
    return out;
}

TEST(RestaurantCheck, EveryRestaurantPasses) {
    for (const std::string& scene : kRestaurants) {
        SCOPED_TRACE(scene);
        BuiltRestaurant r(scene);
        // A scene that fails to build ends the whole test here, so later scenes go unchecked;
        // problems found below only mark a failure and the loop goes on.
        ASSERT_TRUE(r.ok()) << r.error();
        std::vector<std::string> problems = CheckRestaurant(r);
        EXPECT_TRUE(problems.empty()) << Lines(problems);
    }
}

// Both fragments must stand in the same problem line, in either order; two problems that name one
// each do not count.
bool Mentions(const std::vector<std::string>& problems, const std::string& a, const std::string& b) {
    for (const auto& p : problems)
        if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
    return false;
}

// Restaurant 1 with one thing moved or changed, as a designer's slip would.
TEST(RestaurantCheck, CatchesACraftedSceneOfOverlapsBrokenChainsBlockedLanesAndMissingMarkers) {
    {
        SCOPED_TRACE("a boost spot on the counter's upgrade pad");
        // Each block builds its own world, so a change made in one never reaches the next.
        BuiltRestaurant r("Game_1");
        ASSERT_TRUE(r.ok()) << r.error();
        engine::Vector3 pad = r.Find("Stations/Counter/UpgradePad")->transform()->position();
        r.Find("BoostSpot1")->transform()->SetPosition(pad);
        std::vector<std::string> problems = CheckOverlaps(r);
        // The closing slash asks for a place below BoostSpot1 and keeps a longer name such as
        // BoostSpot10 from matching.
        EXPECT_TRUE(Mentions(problems, "/BoostSpot1/", "/Stations/Counter/UpgradePad")) << Lines(problems);
    }
    {
        SCOPED_TRACE("the special-order area on a machine's pick-up spot");
        BuiltRestaurant r("Game_1");
        engine::Vector3 machine = r.Find("Stations/BurgerMachine1")->transform()->position();
        // The area lands two units towards negative z from the machine's origin: a machine at z =
        // 5 puts it at z = 3.
        r.Find("SpecialOrderArea")->transform()->SetPosition(machine + engine::Vector3(0, 0, -2.f));
        std::vector<std::string> problems = CheckOverlaps(r);
        EXPECT_TRUE(Mentions(problems, "special-order area", "/Stations/BurgerMachine1/")) << Lines(problems);
    }
    {
        SCOPED_TRACE("the customer line without its aisle walls the kitchen off from the tables");
        BuiltRestaurant r("Game_1");
        // No object moves here; the lane must be lost through the places of the line alone.
        r.Find("Stations/Counter/Level1/Desk")->GetComponent<game::CounterController>()->aisleWidth = 0;
        std::vector<std::string> problems = CheckLane(r);
        // Both fragments are the check's own wording, so rewording that message means changing
        // them too.
        EXPECT_TRUE(Mentions(problems, "no lane from /TrashBox/StaffSpot to /Stations/Table1/", "round it against"))
            << Lines(problems);
    }
    {
        SCOPED_TRACE("a pad off the floor, a station after one the restaurant lacks, no marker");
        BuiltRestaurant r("Game_1");
        r.Find("Stations/Table2/Pad")->transform()->SetPosition(engine::Vector3(60, 0, 60));
        // The station now waits for one that is not in the scene, so the chain from the entrance
        // cannot reach it.
        r.Find("Stations/Table5")->GetComponent<game::StageNode>()->preType = game::StageType::Table9;
        engine::GameObject* marker = r.Find("Stations/Counter/Level1/AdsOffer");
        // Detached first, so the counter's level no longer has it as a child when it is destroyed.
        marker->transform()->SetParent(nullptr);
        r.world().DestroyImmediate(marker);
        // Three faults share one world and each must get its own line, so the full check may not
        // stop at the first.
        std::vector<std::string> problems = CheckRestaurant(r);
        EXPECT_TRUE(Mentions(problems, "/Stations/Table2/Pad", "off the walkable floor")) << Lines(problems);
        EXPECT_TRUE(Mentions(problems, "/Stations/Table5", "Table9")) << Lines(problems);
        EXPECT_TRUE(Mentions(problems, "StartShowAreaAds", "never starts")) << Lines(problems);
    }
}

}  // namespace
}  // namespace restauranttest
