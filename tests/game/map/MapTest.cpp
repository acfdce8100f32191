// The restaurant map: icons, bubbles, progress, the routes out of the map and the door.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/map/Level.h"
#include "game/map/LevelName.h"
#include "game/map/MapDoorAniControl.h"
#include "game/map/MapUIManager.h"
#include "game/registry/GameComponents.h"
#include "game/session/GameSession.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/TempDataDir.h"
#include "sdk/ads/RewardedAds.h"
#include "support/GameFakes.h"

namespace {

using engine::PlayerPrefs;
using game::Level;
using game::MapUIManager;
using game::SaveData;
using game::SaveNode;
using game::StageType;

namespace fs = std::filesystem;

using testsupport::FakeAds;

// Gives n records with consecutive station types starting at `first`, each with a level of 1, so
// they count as unlocked.
std::vector<SaveNode> Unlocked(int n, int first = 0) {
    std::vector<SaveNode> out;
    for (int t = first; t < first + n; ++t) out.push_back({static_cast<StageType>(t), 1, 0});
    return out;
}

// The game's own Map scene, with small stand-ins for the restaurants it opens.
struct MapScene {
    testsupport::TempDataDir dir;
    fs::path root;
    engine::World world;
    FakeAds ads;

    MapScene() {
        root = fs::path(dir.path) / "assets";
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "prefabs" / "Map");
        const fs::path src = fs::path(SNACK_SOURCE_DIR) / "assets";
        fs::copy_file(src / "scenes/Map.json", root / "scenes/Map.json");
        fs::copy_file(src / "prefabs/Map/LoadingDoor.json", root / "prefabs/Map/LoadingDoor.json");
        // Three small restaurants, enough for the routes the tests take out of the map.
        for (int n = 1; n <= 3; ++n) Restaurant(n);
        engine::Assets::SetRoot(root.string());
        game::GameSession::Start(world);
        // Registers a plain pointer to a member, so the destructor has to withdraw it before `ads`
        // is gone.
        sdk::IRewardedAds::SetPlain(&ads);
    }
    ~MapScene() {
        sdk::IRewardedAds::SetPlain(nullptr);
        // The asset root is shared by later tests and must not keep pointing into this temporary
        // tree.
        engine::Assets::SetRoot("");
    }
    // A restaurant of 21 stations, as far as the map reads it (the stations never wake).
    void Restaurant(int n, const std::string& text = "") {
        // The stations sit under an inactive parent, which lets the map count them in the file
        // without any of them waking. A given `text` replaces the whole scene, for tests that need
        // a broken one.
        std::string stations;
        for (int i = 0; i < 21; ++i)
            stations += std::string(i ? ", " : "") + R"({"components": [{"type": "StageNode"}]})";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when the function returns.
        std::ofstream(root / "scenes" / ("Game_" + std::to_string(n) + ".json"))
            << (text.empty() ? R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager", "fields": {"currentLevel": )" +
                                   std::to_string(n) + R"(}}]}, {"name": "Stations", "active": false, "children": [)" +
                                   stations + "]}]}"
                             : text);
    }
    // The save file and preferences, then the map, played `frames` frames.
    void Open(const SaveData& data, int loadingScene, int showAnim = 1, int frames = 40) {
        // Save and preferences come before the load; written afterwards, they would miss the map's
        // start-up.
        SaveData::WriteSaveData(data);
        PlayerPrefs::SetInt("LoadingScene", loadingScene);
        PlayerPrefs::SetInt("ShowAnim", showAnim);
        // A failed ASSERT_TRUE leaves only the function it stands in, which must therefore return
        // void.
        ASSERT_TRUE(world.Get<engine::SceneManager>().Load("Map")) << world.Get<engine::SceneManager>().LastError();
        Frame(frames);
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60.f);
    }
    MapUIManager* map() const { return MapUIManager::Instance.get(); }
    // Restaurants are numbered from 1 and the list from 0. Needs a loaded map, as map() reads its
    // static instance.
    Level* Icon(int n) const { return map()->levelDate[static_cast<size_t>(n - 1)].get(); }
    // Taps the bubble of icon `n`.
    bool TapBubble(int n) const {
        // Inactive bubbles are passed over, so a tap reaches only what a player could see. A shown
        // bubble without a button gives false.
        for (engine::Transform* t : Icon(n)->chat->children())
            if (t->gameObject()->activeSelf())
                if (auto* b = t->gameObject()->GetComponentInChildren<engine::Button>()) return b->Click();
        return false;
    }
    // Inside this struct the name hides the free Unlocked() that builds records.
    bool Unlocked(int n) const { return map()->unlockBtn[static_cast<size_t>(n - 1)]->activeSelf(); }
    std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }
};

// A save with one restaurant open and its first `unlocked` stations recorded; tests add further
// restaurants on top.
SaveData Restaurant1With(int unlocked) {
    SaveData d;
    d.levelCount = 1;
    d.level1.levelId = 1;
    d.level1.saveNodes = Unlocked(unlocked);
    return d;
}

}  // namespace

TEST(LevelName, ScenesByNumber) {
    EXPECT_EQ(game::LevelSceneName(game::LevelName::Game_1), "Game_1");
    EXPECT_EQ(game::LevelSceneName(game::LevelName::Game_11), "Game_11");
    EXPECT_EQ(game::LevelOfRestaurant(3), game::LevelName::Game_3);
    // 0 and 12 lie just outside the range of 1 to 11 and give an empty result instead of a wrong
    // scene.
    EXPECT_FALSE(game::LevelOfRestaurant(0));
    EXPECT_FALSE(game::LevelOfRestaurant(12));
    EXPECT_EQ(game::RestaurantNumber("Game_2"), 2);
    // 0 stands for a scene that is no restaurant.
    EXPECT_EQ(game::RestaurantNumber("Map"), 0);
}

TEST(Map, FirstVisitWithTenOfTwentyOneStations) {
    MapScene s;
    s.Open(Restaurant1With(10), 1);
    EXPECT_TRUE(s.Unlocked(1));
    EXPECT_FALSE(s.Unlocked(2));
    EXPECT_FALSE(s.Unlocked(3));
    EXPECT_EQ(s.Icon(1)->ShownBubble(), "YOUAREHERE");
    EXPECT_EQ(s.Icon(2)->ShownBubble(), "Next");
    EXPECT_EQ(s.Icon(3)->ShownBubble(), "");
    EXPECT_TRUE(s.Icon(1)->playerInhere->activeSelf());
    EXPECT_FALSE(s.Icon(2)->playerInhere->activeSelf());
    // Whole-number percentage: 10 * 100 / 21 = 47, the fraction dropped.
    EXPECT_EQ(s.Icon(1)->progressText->text, "47/100");
    // The full bar is 190 wide and the division is in integers, so 1900 / 21 gives 90.
    EXPECT_EQ(s.Icon(1)->progress->sizeDelta.x, 10 * 190 / 21);
    EXPECT_EQ(s.Icon(1)->progress->sizeDelta.y, 65);
    EXPECT_FALSE(s.Icon(1)->canLock);
    // The bar's parent is checked, since hiding that takes the frame and the text away with the
    // fill.
    EXPECT_FALSE(s.Icon(2)->progress->gameObject()->transform()->parent()->gameObject()->activeSelf())
        << "only the newest restaurant has a bar";
}

TEST(Map, AllStationsOpenTheNextRestaurant) {
    MapScene s;
    s.Open(Restaurant1With(21), 1);
    EXPECT_TRUE(s.Icon(1)->canLock);
    EXPECT_EQ(s.Icon(2)->ShownBubble(), "OPENANEWSTORE");
    // Set to a full count so that the reset to 0 by the unlock button can be seen below.
    PlayerPrefs::SetInt("UnlockStage", 21);
    // The tap only opens the panel; the button on the panel does the unlocking.
    ASSERT_TRUE(s.TapBubble(2));
    EXPECT_TRUE(s.Icon(2)->unlockCanve->activeSelf());
    ASSERT_TRUE(s.Icon(2)->lockLevelBtn->Click());
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockStage", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("ShowAnim"), 1);
    // 120 frames are 2 s, time for the door to close and the new scene to load.
    s.Frame(120);
    ASSERT_EQ(s.Scene(), "Game_2");
    // The new restaurant is counted in the save file itself, so it is still open at the next
    // start.
    EXPECT_EQ(SaveData::ReadSaveData().levelCount, 2);
}

TEST(Map, AVisitFromRestaurantTwoShowsRestaurantOnesMoney) {
    MapScene s;
    SaveData d = Restaurant1With(21);
    d.levelCount = 2;
    d.level1.staffEmployLevel = 2;
    d.level1.offlineMoneyLevel = 1;
    // Time away in seconds: 30 minutes.
    d.level1.offlineTime = 30 * 60;
    d.level2.levelId = 2;
    d.level2.saveNodes = Unlocked(3);
    // Coming from restaurant 2 puts the player's bubble there, which leaves restaurant 1 free to
    // show its money.
    s.Open(d, 2);
    EXPECT_TRUE(s.Unlocked(1));
    EXPECT_TRUE(s.Unlocked(2));
    EXPECT_EQ(s.Icon(1)->ShownBubble(), "Money");
    EXPECT_EQ(s.Icon(2)->ShownBubble(), "YOUAREHERE");
    EXPECT_EQ(s.Icon(3)->ShownBubble(), "Next");
    Level* one = s.Icon(1);
    EXPECT_EQ(one->currentMoney, 450);  // 15 a minute for 30 minutes, below the cap of 830
    EXPECT_EQ(one->moneyNumTxt->text, "+ 450 / 830");
    EXPECT_EQ(one->incomeMoneyTxt->text, "+ 15 / m");
    EXPECT_EQ(one->staffNumTxt->text, "2");
    EXPECT_EQ(one->currentLvTxt->text, "LV.1");
    // The bubble is looked up by name because its amount is a text of its own, separate from the
    // one on the panel.
    engine::GameObject* money = nullptr;
    for (engine::Transform* t : one->chat->children())
        if (t->gameObject()->name == "Money") money = t->gameObject();
    ASSERT_TRUE(money);
    EXPECT_EQ(money->GetComponentInChildren<engine::Text>()->text, "$ 450");
    // Restaurant 2's bar counts restaurant 2's own stations.
    EXPECT_EQ(s.Icon(2)->progressText->text, std::to_string(3 * 100 / 21) + "/100");
}

TEST(Map, OfflineUpgradeByVideo) {
    MapScene s;
    SaveData d = Restaurant1With(5);
    // 10 minutes away; at the starting level that is worth 30, or 3 a minute, and stays under the
    // cap of 70.
    d.level1.offlineTime = 10 * 60;
    s.Open(d, 1);
    Level* one = s.Icon(1);
    ASSERT_EQ(one->moneyNumTxt->text, "+ 30 / 70");
    ASSERT_TRUE(s.TapBubble(1));
    ASSERT_TRUE(one->currentCanve->activeSelf());
    // The click only asks for a video. The level rises in Grant(), once the reward has been given.
    ASSERT_TRUE(one->upgradeBtn->Click());
    ASSERT_EQ(s.ads.asked.size(), 1u);
    EXPECT_EQ(s.ads.asked[0], sdk::RewardType::Upgrade);
    s.ads.Grant();
    EXPECT_EQ(SaveData::ReadSaveData().level1.offlineMoneyLevel, 1);
    // The offer as it will now be paid (the new rate over the same time away), the new cap.
    ASSERT_NE(game::GameManager::instance.get(), nullptr);
    // The panel is compared with what the game would really pay, so that offer and payment cannot
    // drift apart.
    const int paid = game::GameManager::instance->GetOffLineMoney(1);
    EXPECT_GT(paid, 30);
    EXPECT_EQ(one->moneyNumTxt->text, "+ " + std::to_string(paid) + " / 670");
    EXPECT_EQ(one->currentLvTxt->text, "LV.1");
    // The next step's income is the sum of both fields and not the increase alone.
    EXPECT_EQ(one->upgradeMoneyTxt->text, "+ " + std::to_string(one->startMoney + one->upgradeMoney) + " / m");
    EXPECT_EQ(one->incomeMoneyTxt->text, "+ 13 / m");
    EXPECT_EQ(SaveData::ReadSaveData().level1.saveNodes->size(), 5u) << "the map never rewrites a station list";
}

TEST(Map, CloseReturnsToLoadingSceneOrTheNewestRestaurant) {
    struct Case {
        int loadingScene;
        const char* expected;
    };
    // A LoadingScene of 1 leads back to restaurant 1. With 0 there is no place to return to, so
    // the newest one, number 2 by levelCount, takes over.
    for (Case c : {Case{1, "Game_1"}, Case{0, "Game_2"}}) {
        MapScene s;
        SaveData d = Restaurant1With(21);
        d.levelCount = 2;
        d.level2.saveNodes = Unlocked(1);
        s.Open(d, c.loadingScene);
        // The player's marker follows the same rule as the close button: with 0 it stands at the
        // newest restaurant.
        EXPECT_EQ(s.Icon(2)->playerInhere->activeSelf(), c.loadingScene == 0) << c.loadingScene;
        s.map()->mapClosedBtn->Click();
        // Disabled at once, so a second press cannot ask for another load while the door is
        // closing.
        EXPECT_FALSE(s.map()->mapClosedBtn->interactable);
        s.Frame(120);
        EXPECT_EQ(s.Scene(), c.expected) << c.loadingScene;
    }
}

TEST(Map, OneLoadAtATime) {
    MapScene s;
    SaveData d = Restaurant1With(21);
    d.levelCount = 2;
    d.level2.saveNodes = Unlocked(1);
    s.Open(d, 2);
    EXPECT_TRUE(s.map()->ChangeLevel(game::LevelName::Game_1));
    EXPECT_FALSE(s.map()->ChangeLevel(game::LevelName::Game_2)) << "a second tap while the first load runs";
    // Entering through an icon is a second way to start a load and must be turned away as well, or
    // the map would end up in Game_2.
    s.Icon(2)->Enter();
    s.Frame(120);
    EXPECT_EQ(s.Scene(), "Game_1");
}

TEST(Map, ABrokenRestaurantSceneLeavesTheMapRunning) {
    MapScene s;
    // Overwrites the file made by the constructor with one naming an unknown component type, so
    // that its load fails.
    s.Restaurant(1, R"({"objects": [{"name": "GameManager", "components": [{"type": "NoSuchThing"}]}]})");
    s.Open(Restaurant1With(4), 1);
    int heard = 0;
    // A listener added before the failed load serves as a probe: it still answers afterwards only
    // if the event bus was not cleared.
    engine::EventBus::Instance().AddListener("SetWork", [&] { ++heard; });
    s.Icon(1)->Enter();
    s.Frame(30);
    EXPECT_EQ(s.Scene(), "Map");
    // All three have to be put back after a failure: a map still marked as loading, covered by its
    // door or with a dead button could not be left any more.
    EXPECT_FALSE(s.map()->IsLoading());
    EXPECT_FALSE(s.map()->loadingScenc->activeSelf());
    EXPECT_TRUE(s.Icon(1)->levelBtn->interactable);
    engine::EventBus::Instance().Raise("SetWork");
    EXPECT_EQ(heard, 1) << "nothing was torn down";
}

// The rows separate the size of the record list from the number of stations that count. 21 records
// of which 4 belong here give 4 * 100 / 21 = 19, and a station count of 0 must give 0 without
// dividing by it. In the last row the repeated type counts once and the record at level 0 not at
// all, so 1 * 100 / 21 = 4.
TEST(Map, CanLockCountsOnlyThisRestaurantsStations) {
    struct Case {
        const char* name;
        int allStageNum;
        std::vector<int> stationTypes;
        std::vector<SaveNode> records;
        bool canLock;
        std::string text;
    };
    const Case cases[] = {
        {"more than enough", 21, {}, Unlocked(23), true, ""},
        {"no station count", 0, {}, Unlocked(5), false, "0/100"},
        {"foreign records", 21, {0, 1, 2, 3}, Unlocked(21), false, std::to_string(4 * 100 / 21) + "/100"},
        {"duplicates count once", 21, {}, {{StageType::HRUP, 1, 0}, {StageType::HRUP, 2, 0}, {StageType::Counter, 0, 9}},
         false, "4/100"},
    };
    for (const Case& c : cases) {
        MapScene s;
        SaveData d;
        d.levelCount = 1;
        d.level1.saveNodes = c.records;
        // "UnlockStage" as another restaurant left it: not what the bar shows.
        PlayerPrefs::SetInt("UnlockStage", 21);
        SaveData::WriteSaveData(d);
        PlayerPrefs::SetInt("LoadingScene", 1);
        ASSERT_TRUE(s.world.Get<engine::SceneManager>().Load("Map"));
        // Open() is not used here because these two fields have to be replaced after the load but
        // before the first frame, in which the icon would start to work with them.
        s.Icon(1)->allStageNum = c.allStageNum;
        s.Icon(1)->stationTypes = c.stationTypes;
        s.Frame(40);
        EXPECT_EQ(s.Icon(1)->canLock, c.canLock) << c.name;
        // With every station unlocked the text is not part of the case, so it is left unchecked.
        if (!c.canLock) {
            EXPECT_EQ(s.Icon(1)->progressText->text, c.text) << c.name;
        }
        // The next restaurant's bubble must agree with canLock, since it is what offers the
        // purchase.
        EXPECT_EQ(s.Icon(2)->ShownBubble(), c.canLock ? "OPENANEWSTORE" : "Next") << c.name;
    }
}

TEST(Map, NoDoorAfterBoot) {
    MapScene s;
    // ShowAnim of -1 means no door is due. The 12 frames in all are 0.2 s, well past the 0.05 s
    // after which a door would appear.
    s.Open(Restaurant1With(1), 1, -1, 2);
    s.Frame(10);
    EXPECT_FALSE(s.map()->loadingScenc->activeSelf());
    // Left at -1, whereas an arrival with a door would have used the value up and set it to 0.
    EXPECT_EQ(PlayerPrefs::GetInt("ShowAnim"), -1);
}

TEST(MapDoor, ArrivalOpensAndLeavesDepartureCloses) {
    MapScene s;
    // 4 frames are about 0.067 s, just after the door appears and long before it has finished
    // opening.
    s.Open(Restaurant1With(1), 1, 1, 4);  // the door appears after 0.05 s
    engine::GameObject* overlay = s.map()->loadingScenc.get();
    auto* door = overlay->GetComponent<game::MapDoorAniControl>();
    ASSERT_TRUE(door);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FALSE(door->ani->GetBool("IsClosed"));
    // The request is used up as soon as the door starts, so it cannot trigger a second opening.
    EXPECT_EQ(PlayerPrefs::GetInt("ShowAnim"), 0);
    s.Frame(40);  // opened: the overlay goes
    EXPECT_FALSE(overlay->activeSelf());

    s.map()->ChangeLevel(game::LevelName::Game_1);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(door->ani->GetBool("IsClosed"));
    // Leaving sets the request again, for the scene being entered to open its own door.
    EXPECT_EQ(PlayerPrefs::GetInt("ShowAnim"), 1);
    // The same 40 frames after which the opening door had vanished above.
    s.Frame(40);
    EXPECT_TRUE(overlay->activeSelf()) << "a closed door stays until the next scene";
}
