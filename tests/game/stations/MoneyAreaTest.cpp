// Money piles: the grid of bills, the stored count and its key, collecting.
#include "StationFixture.h"

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "game/stations/MoneyArea.h"

#include <functional>

#include "engine/log/Log.h"
#include "game/stations/MoneyFollowPlayer.h"

namespace stationtest {
namespace {

using game::MoneyArea;

struct Pile {
    MoneyArea* pile;
    engine::GameObject* parent;
};

struct Piles {
    StationWorld w;
    engine::GameObject* bill;
    Piles() {
        bill = w.world.CreateGameObject("Bill");
        bill->transform()->SetPosition({0.f, -100.f, 0.f});
        w.Frame();
    }
    // A pile under an object named `parentName` (below `above` when given) at `at`.
    Pile Make(const std::string& parentName, engine::Transform* above = nullptr, int start = 0,
              engine::Vector3 at = {0.f, 0.f, 0.f}, std::function<void(MoneyArea*)> scene = nullptr) {
        engine::GameObject* parent = w.world.CreateGameObject(parentName, above);
        // The pile is built inactive so that its start-up sees the positions, prefab and start
        // count set below. `scene` runs last before SetActive, so it can override values such as
        // col and row.
        engine::GameObject* go = Hidden(w.world, "MoneyArea", parent->transform());
        go->transform()->SetPosition(at);
        auto* pile = go->AddComponent<MoneyArea>();
        pile->moneyPos = w.world.CreateGameObject("MoneyPos", go->transform())->transform();
        pile->moneyPos->SetLocalPosition({1.f, 0.5f, 2.f});
        pile->allMoney = w.world.CreateGameObject("AllMoney", go->transform())->transform();
        pile->moneyPrefab = bill;
        pile->startMoneyCount = start;
        go->AddComponent<engine::AudioSource>()->clip = "coins";
        if (scene) scene(pile);
        go->SetActive(true);
        w.Frame();
        return {pile, parent};
    }
    // Bills shown: the objects under allMoney and the ones drawn from the pile's places.
    int Bills(MoneyArea* pile) const {
        return pile->allMoney->childCount() + static_cast<int>(pile->DrawnBills().size());
    }
    int Objects(MoneyArea* pile) const { return pile->allMoney->childCount(); }
};

TEST(MoneyArea, NineUnitsLieAsEightInTheFirstLayerAndOneAbove) {
    Piles p;
    MoneyArea* pile = p.Make("Counter").pile;
    engine::Vector3 p0 = pile->moneyPos->position();
    pile->GenerateMoney(9);
    ASSERT_EQ(p.Bills(pile), 9);
    std::vector<engine::Vector3> expected;
    for (int line = 0; line < 2; ++line)
        for (int k = 0; k < 4; ++k) expected.push_back(p0 + engine::Vector3(0.36f * k, 0.f, -0.66f * line));
    expected.push_back(p0 + engine::Vector3(0.f, 0.1f, 0.f));
    for (int i = 0; i < 9; ++i) {
        // GetChild reaches all nine because the first kBillObjects units are real objects; units
        // beyond that are only drawn.
        engine::Vector3 at = pile->allMoney->GetChild(i)->position();
        EXPECT_NEAR(at.x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(at.y, expected[i].y, 1e-4f) << i;
        EXPECT_NEAR(at.z, expected[i].z, 1e-4f) << i;
        EXPECT_NEAR(pile->allMoney->GetChild(i)->eulerAngles().y, 90.f, 1e-3f);
    }
    EXPECT_EQ(pile->layer, 1);
    EXPECT_EQ(pile->moneyCount, 9);
}

// A grid side of 0 in the scene divides nothing: it is read as 1 with a line, and the pile
// still takes and pays every unit.
TEST(MoneyArea, AGridSideOfZeroIsReadAsOne) {
    for (auto [col, row] : {std::pair{0, 2}, std::pair{4, 0}, std::pair{-3, -3}}) {
        SCOPED_TRACE("col " + std::to_string(col) + ", row " + std::to_string(row));
        Piles p;
        // The capture is set up before the pile starts, so a line written during start-up is
        // caught as well.
        engine::LogCapture log;
        MoneyArea* pile = p.Make("Counter", nullptr, 0, {0.f, 0.f, 0.f}, [&](MoneyArea* m) {
                              m->col = col;
                              m->row = row;
                          }).pile;
        pile->GenerateMoney(12);
        EXPECT_EQ(pile->moneyCount, 12);
        EXPECT_GE(pile->col, 1);
        EXPECT_GE(pile->row, 1);
        EXPECT_TRUE(log.Contains("below 1; read as 1"));
    }
}

TEST(MoneyArea, FourHundredUnitsDrawThreeHundredTwentyBillsAndPayFourHundred) {
    Piles p;
    MoneyArea* pile = p.Make("Counter").pile;
    auto* effects = p.w.world.CreateGameObject("Effects")->AddComponent<engine::AudioSource>();
    effects->clip = "click";
    // A looping sound does not end by itself, so when it falls silent below, the collecting has
    // stopped it.
    effects->loop = true;
    effects->Play();
    p.w.audio->soundAudioSource = effects;
    pile->GenerateMoney(400);
    // The drawing stops at 320 bills, 40 layers of 8, while the count and the stored key go on to
    // 400.
    EXPECT_EQ(p.Bills(pile), 320);
    EXPECT_EQ(p.Objects(pile), MoneyArea::kBillObjects);  // the rest are drawn, not objects
    // The drawn ones go on with the grid: the 17th lies first in the third layer, the last
    // at the end of the fortieth.
    std::vector<engine::Vector3> drawn = pile->DrawnBills();
    const engine::Vector3 p0 = pile->moneyPos->position();
    ASSERT_EQ(drawn.size(), 320u - MoneyArea::kBillObjects);
    EXPECT_NEAR(glm::distance(drawn.front(), p0 + engine::Vector3(0.f, 0.2f, 0.f)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(drawn.back(), p0 + engine::Vector3(3 * 0.36f, 39 * 0.1f, -0.66f)), 0.f, 1e-3f);
    EXPECT_EQ(pile->layer, 40);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(pile->moneyKey), 400);
    // The front end draws them as one pile shape, starting where the first drawn bill lies.
    auto* shape = pile->GetComponentInChildren<engine::PileVisual>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->count, 320 - MoneyArea::kBillObjects);
    EXPECT_EQ(shape->columns * shape->rows, 8);
    EXPECT_NEAR(glm::distance(shape->transform()->position(), drawn.front()), 0.f, 1e-4f);

    // Payment follows the count, not the bills in view: 400 and not 320. Money, save, count, key
    // and next position are settled within this call, while the bills disappear over the following
    // frames.
    pile->OnTriggerEnter(*p.w.playerCollider);
    EXPECT_EQ(p.w.gm->playerMoney, 400);
    EXPECT_EQ(game::SaveData::ReadSaveData().playerMoney, 400);
    EXPECT_EQ(pile->moneyCount, 0);
    EXPECT_EQ(pile->layer, 0);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(pile->moneyKey, -1), 0);
    EXPECT_EQ(pile->currentPos, pile->moneyPos->position());
    EXPECT_EQ(pile->GetComponent<engine::AudioSource>()->playCount(), 1);

    // The bills vanish last first, 0.0015 s apart; four bills fly to the player, 0.1 s apart.
    p.w.Frame();
    // One frame of 1/60 s has room for about 11 bills at 0.0015 s each, so around 309 are left;
    // the check takes a range instead of that exact number.
    int left = p.Bills(pile);
    EXPECT_LT(left, 320);
    EXPECT_GT(left, 0);
    p.w.Frame(20);
    EXPECT_TRUE(effects->isPlaying());
    // Now 26 frames, or 0.43 s, have passed: four waits of 0.1 s are over, but only about 289 of
    // the 320 bills have gone.
    p.w.Frame(5);  // after the fourth bill's wait the shared effect sound stops
    EXPECT_FALSE(effects->isPlaying());
    EXPECT_GT(p.Bills(pile), 0);
    p.w.Frame(10);  // 320 x 0.0015 s = 0.48 s
    EXPECT_EQ(p.Bills(pile), 0);
    EXPECT_EQ(shape->count, 0);
    int flying = 0;
    for (auto* f : p.w.world.FindObjectsOfType<game::MoneyFollowPlayer>()) {
        ++flying;
        EXPECT_EQ(f->target.get(), p.w.player->transform());
    }
    EXPECT_LE(flying, 4);
    p.w.Frame(60);
    EXPECT_TRUE(p.w.world.FindObjectsOfType<game::MoneyFollowPlayer>().empty());

    // New money starts the grid again at the first place.
    pile->GenerateMoney(1);
    // The long wait shows that the finished removal does not take the new bill as well.
    p.w.Frame(60);
    ASSERT_EQ(p.Bills(pile), 1);
    EXPECT_EQ(pile->allMoney->GetChild(0)->position(), pile->moneyPos->position());
}

TEST(MoneyArea, StartsFromTheStoredCountOrItsStartCount) {
    Piles p;
    MoneyArea* fresh = p.Make("Table1", nullptr, 12).pile;
    EXPECT_EQ(fresh->moneyCount, 12);
    EXPECT_EQ(p.Bills(fresh), 12);
    // The start count is written to the key at once, so a later start finds it there.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(fresh->moneyKey), 12);

    // No scene is loaded in this world, so nothing stands before the colon. The key is stored
    // before Make because the pile reads it when it starts.
    std::string key = ":Table2 (Transform)";
    engine::PlayerPrefs::SetInt(key, 30);
    MoneyArea* stored = p.Make("Table2", nullptr, 12).pile;
    EXPECT_EQ(stored->moneyKey, key);
    EXPECT_EQ(stored->moneyCount, 30);

    // Adding nothing changes nothing but writes the key again.
    engine::PlayerPrefs::SetInt(key, 99);
    stored->GenerateMoney(0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key), 30);
    EXPECT_EQ(p.Bills(stored), 30);
}

TEST(MoneyArea, AnEmptyPilePaysAndPlaysNothing) {
    Piles p;
    MoneyArea* pile = p.Make("Counter").pile;
    p.w.gm->AddMoney(5);
    pile->OnTriggerEnter(*p.w.playerCollider);
    p.w.Frame(30);
    EXPECT_EQ(p.w.gm->playerMoney, 5);
    EXPECT_EQ(pile->GetComponent<engine::AudioSource>()->playCount(), 0);
    EXPECT_TRUE(p.w.world.FindObjectsOfType<game::MoneyFollowPlayer>().empty());
}

TEST(MoneyArea, CollectsOnEnteringOnly) {
    Piles p;
    MoneyArea* pile = p.Make("Counter", nullptr, 3, {10.f, 0.f, 0.f}).pile;
    // Here the contact comes from the physics step instead of a direct call, so the pile gets a
    // trigger volume and the player a body. The box reaches from x = 9 to x = 11.
    auto* volume = pile->gameObject()->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {2.f, 2.f, 2.f};
    p.w.player->AddComponent<engine::Rigidbody>();

    p.w.player->transform()->SetPosition({10.f, 0.f, 0.f});
    p.w.Frame(3);
    EXPECT_EQ(p.w.gm->playerMoney, 3);

    // Standing in the pile while the station pays does not collect.
    pile->GenerateMoney(5);
    p.w.Frame(30);
    EXPECT_EQ(p.w.gm->playerMoney, 3);
    EXPECT_EQ(pile->moneyCount, 5);

    p.w.player->transform()->SetPosition({0.f, 0.f, 0.f});
    p.w.Frame(3);
    EXPECT_EQ(p.w.gm->playerMoney, 3);
    // Going to x = 0 and coming back makes a new entry. 10.5 lies within the box, and 3 + 5 = 8.
    p.w.player->transform()->SetPosition({10.5f, 0.f, 0.f});
    p.w.Frame(3);
    EXPECT_EQ(p.w.gm->playerMoney, 8);

    // Others walking through collect nothing.
    pile->GenerateMoney(2);
    engine::GameObject* worker = p.w.world.CreateGameObject("Worker");
    worker->tag = "Worker";
    worker->AddComponent<engine::SphereCollider>();
    worker->AddComponent<engine::Rigidbody>();
    worker->transform()->SetPosition({10.f, 0.f, 0.f});
    p.w.Frame(3);
    // The player also still stands in the box, so the 2 units show both that the worker collects
    // nothing and that staying does not collect.
    EXPECT_EQ(pile->moneyCount, 2);
}

TEST(MoneyAreaKey, DiffersBetweenPilesAndRestaurantsAndKeepsTheNameForm) {
    Piles p;
    engine::GameObject* hall = p.w.world.CreateGameObject("Hall");
    engine::GameObject* terrace = p.w.world.CreateGameObject("Terrace");
    Pile a = p.Make("TablePile", hall->transform());
    Pile b = p.Make("TablePile", terrace->transform());
    Pile c = p.Make("TablePile", terrace->transform());  // a second sibling of that name

    // The key is the scene, a colon and the path to the pile's parent; the pile's own name is not
    // in it. Saved counts are found by this exact text, so changing its form would lose them.
    EXPECT_EQ(MoneyArea::MakeMoneyKey(*a.pile->gameObject(), "Game_1"), "Game_1:Hall/TablePile (Transform)");
    EXPECT_EQ(MoneyArea::MakeMoneyKey(*b.pile->gameObject(), "Game_1"), "Game_1:Terrace/TablePile (Transform)");
    // Two siblings with one name have the same path, so the second gets #1 while the first keeps
    // the plain form.
    EXPECT_EQ(MoneyArea::MakeMoneyKey(*c.pile->gameObject(), "Game_1"), "Game_1:Terrace/TablePile#1 (Transform)");
    EXPECT_NE(MoneyArea::MakeMoneyKey(*a.pile->gameObject(), "Game_1"),
              MoneyArea::MakeMoneyKey(*a.pile->gameObject(), "Game_2"));

    std::set<std::string> keys{a.pile->moneyKey, b.pile->moneyKey, c.pile->moneyKey};
    EXPECT_EQ(keys.size(), 3u);
    a.pile->GenerateMoney(4);
    b.pile->GenerateMoney(6);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(a.pile->moneyKey), 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(b.pile->moneyKey), 6);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(c.pile->moneyKey), 0);
}

}  // namespace
}  // namespace stationtest
