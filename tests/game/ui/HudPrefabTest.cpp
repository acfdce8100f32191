// The HUD and upgrade-panel prefabs: everything they name is there, they start as the game
// expects, and their buttons can be reached by a touch on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/registry/GameComponents.h"
#include "game/session/GameSession.h"
#include "game/state/GameManager.h"
#include "game/state/PlayerAndStaffLevelManager.h"
#include "game/state/TempDataDir.h"
#include "engine/ui/Button.h"
#include "game/ads/DebugManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/CleanRobotMenu.h"
#include "game/ui/StaticData.h"
#include "game/ui/PlayerUpgradeUI.h"
#include "game/ui/StaffUpgradeUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiDump.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Loads the real HUD prefab among real managers, so the tests see the prefab's own links, layout
// and starting state. The world is declared after the data folder and is therefore destroyed
// before it.
struct HudPrefab {
    testsupport::TempDataDir dir;
    engine::World world;
    game::GameManager* gm = nullptr;
    game::PlayerAndStaffLevelManager* levels = nullptr;
    GameObject* root = nullptr;
    game::UIManager* hud = nullptr;

    HudPrefab() {
        game::GameSession::Start(world);
        GameObject* state = world.CreateGameObject("GameManager");
        gm = state->AddComponent<game::GameManager>();
        levels = state->AddComponent<game::PlayerAndStaffLevelManager>();
        // Six prices for each of the three upgrades, all starting at 100, which is the price the
        // panel test expects on its rows. The staff lists below hold the same values.
        levels->playerMoveSpeedUpNeed = levels->playerCapacityUpNeed = levels->playerProfitsUpNeed = {100, 200, 300,
                                                                                                       400, 500, 9999};
        levels->staffMoveSpeedUpNeed = levels->staffCapacityUpNeed = levels->staffEmployUpNeed = {100, 200, 300, 400,
                                                                                                  500, 9999};
        world.CreateGameObject("AudioManager")->AddComponent<game::AudioManager>();
        // The managers above exist before the HUD is instantiated. Instantiate is not given a
        // world; the HUD ends up in the one handed to GameSession::Start, where the taps look for
        // it.
        root = engine::Prefabs::Instantiate("Prefabs/UI/HUD");
        // A constructor cannot use the ASSERT macros, because they return from the function. A
        // failed load is therefore noted here and leaves hud null, which is why tests check hud
        // before they use anything else.
        EXPECT_NE(root, nullptr) << engine::Prefabs::LastError();
        if (root) hud = root->GetComponent<game::UIManager>();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60.f);
    }
    // The path is relative to the HUD's root and may go through several levels, such as
    // "CleanRobotMenu/Menu". Hidden objects are found too. A missing one gives null, but root
    // itself must have loaded.
    GameObject* Find(const std::string& path) const {
        engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // A touch at the middle of the widget.
    bool Tap(const GameObject* widget) {
        // The touch goes through the screen's hit test and not straight to the button's event, so
        // a widget that is hidden or covered does not answer. The widget needs a RectTransform.
        return engine::UiInput::Tap(world, widget->GetComponent<engine::RectTransform>()->CanvasRect().Center());
    }
};

TEST(HudPrefab, EveryFieldIsLinkedAndThePartsStartHidden) {
    HudPrefab p;
    ASSERT_NE(p.hud, nullptr);
    game::UIManager& h = *p.hud;
    // A reference converts to false when the prefab left it unlinked or the object it names was
    // not found. Fields added to the HUD have to be added to this list to be covered.
    for (bool linked : {bool(h.money), bool(h.progress), bool(h.progressSlider), bool(h.progressText), bool(h.star),
                        bool(h.creatStarPos), bool(h.starTarget), bool(h.musicON), bool(h.musicOFF), bool(h.hapticON),
                        bool(h.hapticOFF), bool(h.playerMoveSpeed.rewardUI), bool(h.playerMoveSpeed.image),
                        bool(h.playerMoveSpeed.timeText), bool(h.playerCapacity.rewardUI),
                        bool(h.playerCapacity.image), bool(h.playerCapacity.timeText), bool(h.boostMoney),
                        bool(h.boostSpeed), bool(h.boostCapacity), bool(h.boostMoneyButton),
                        bool(h.boostSpeedButton), bool(h.boostCapacityButton), bool(h.closedMoneyBtn),
                        bool(h.closedSpeedBtn), bool(h.closedCapacityBtn), bool(h.moneyNum), bool(h.loadingScene),
                        bool(h.mapBtn), bool(h.pointUI), bool(h.guideText)})
        EXPECT_TRUE(linked);
    // These durations are stored in the prefab like the links above.
    EXPECT_GT(h.playerMoveSpeed.maxTime, 0.f);
    EXPECT_GT(h.playerCapacity.maxTime, 0.f);

    // Ten frames let the start and the restore of the saved state run before the texts and the
    // visibility are read. The data folder is fresh, so progress and money read zero.
    p.Frame(10);
    EXPECT_TRUE(h.progress->activeInHierarchy()) << "the restore shows the bar";
    EXPECT_EQ(h.progressText->text, "0/100");
    EXPECT_EQ(h.money->text, "0");
    // Checks activeInHierarchy, so a part counts as hidden also when it is a parent that is
    // switched off.
    for (const engine::Ref<GameObject>& hidden :
         {h.boostMoney, h.boostSpeed, h.boostCapacity, h.loadingScene, h.pointUI, h.playerMoveSpeed.rewardUI,
          h.playerCapacity.rewardUI, h.star})
        EXPECT_FALSE(hidden->activeInHierarchy()) << hidden->name;
    EXPECT_FALSE(p.Find("PlayerUpgradePanel")->activeInHierarchy());
    EXPECT_FALSE(p.Find("StaffUpgradePanel")->activeInHierarchy());
    EXPECT_TRUE(h.musicON->gameObject()->activeInHierarchy());
    EXPECT_FALSE(h.musicOFF->gameObject()->activeInHierarchy());
    // The map button is locked at first. After 10 frames it must still be locked, and after 100,
    // about 1.7 seconds, it must be usable. Tests that touch it have to wait that long.
    EXPECT_FALSE(h.mapBtn->interactable);
    p.Frame(90);
    EXPECT_TRUE(h.mapBtn->interactable);
}

// The stored switches are inverted: 1 means off. Touching the "on" widget turns the sound off,
// stores 1 and puts the "off" widget in its place, which then takes the next touch.
TEST(HudPrefab, TheTogglesAnswerATouch) {
    HudPrefab p;
    ASSERT_NE(p.hud, nullptr);
    p.Frame(2);
    EXPECT_TRUE(p.Tap(p.hud->musicON->gameObject()));
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
    EXPECT_TRUE(p.hud->musicOFF->gameObject()->activeInHierarchy());
    EXPECT_TRUE(p.Tap(p.hud->musicOFF->gameObject()));
    // The default of -1 separates a stored 0 from a key that is missing.
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
    EXPECT_TRUE(p.Tap(p.hud->hapticON->gameObject()));
    EXPECT_EQ(PlayerPrefs::GetInt("Haptic"), 1);
}

TEST(HudPrefab, BothUpgradePanelsSellTheirRowsByTouch) {
    HudPrefab p;
    ASSERT_NE(p.hud, nullptr);
    p.Frame(2);
    // Set after the first frames, so the restore at start has already run and cannot replace it.
    // 1000 pays for the five purchases of 100 below and leaves 500.
    p.gm->playerMoney = 1000;
    auto* player = p.Find("PlayerUpgradePanel")->GetComponent<game::PlayerUpgradeUI>();
    auto* staff = p.Find("StaffUpgradePanel")->GetComponent<game::StaffUpgradeUI>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(staff, nullptr);

    // No pad is involved here, so the test opens the panel and refreshes its rows itself. The pads
    // do both in the scene test further down.
    player->gameObject()->SetActive(true);
    player->RefreshUI();
    // The guide effect is shown while nothing has been bought and must be gone after the
    // purchases.
    EXPECT_TRUE(player->guideEffect->activeSelf());
    for (game::UpgradeItem* row : {&player->moveSpeed, &player->capacity, &player->profits}) {
        EXPECT_EQ(row->moneyText->text, "100");
        // Five points for the levels of a row, although the price lists hold six entries.
        EXPECT_EQ(row->levelPoint->childCount(), 5u);
        EXPECT_FALSE(row->forceAdsButton->activeSelf());
        // Each row is sold by a touch on its own button, so the levels checked below also prove
        // that no row is wired to another row's upgrade.
        EXPECT_TRUE(p.Tap(row->moneyButton.get()));
    }
    EXPECT_EQ(p.gm->playerMoveSpeedLevel, 1);
    EXPECT_EQ(p.gm->playerCapacityLevel, 1);
    EXPECT_EQ(p.gm->playerProfitsLevel, 1);
    EXPECT_FALSE(player->guideEffect->activeSelf());
    // Closing the player's panel first leaves a single panel on the screen when the staff rows are
    // touched.
    EXPECT_TRUE(p.Tap(player->closeButton->gameObject()));
    EXPECT_FALSE(player->gameObject()->activeSelf());

    staff->gameObject()->SetActive(true);
    staff->RefreshUI();
    EXPECT_TRUE(p.Tap(staff->employ.moneyButton.get()));
    EXPECT_EQ(p.gm->staffEmployLevel, 1);
    EXPECT_TRUE(p.Tap(staff->capacity.moneyButton.get()));
    EXPECT_EQ(p.gm->staffCapacityLevel, 1);
    EXPECT_EQ(p.gm->playerMoney, 1000 - 5 * 100);
}

// Every panel that opens lies over the HUD's buttons: a touch on a button beneath an open
// panel reaches the panel, never the button (the robot button under the offline popup used
// to open the robot menu over it).
TEST(HudPrefab, AnOpenPanelTakesTheTouchesOfTheButtonsBeneathIt) {
    HudPrefab p;
    ASSERT_NE(p.hud, nullptr);
    p.Frame(100);  // the map button usable
    auto* robot = game::CleanRobotMenu::instance.get();
    ASSERT_NE(robot, nullptr);
    // The robot button has to be unlocked and the indicator shown by hand. If they were hidden, no
    // touch could reach them and the checks below would pass without proving anything.
    robot->UnlockUnlockButton();
    GameObject* indicator = p.Find("LeftLight");
    ASSERT_NE(indicator, nullptr);
    indicator->SetActive(true);
    const struct {
        const char* panel;
    } panels[] = {{"OffLineRewardUI"}, {"PlayerUpgradePanel"}, {"StaffUpgradePanel"}, {"CleanRobotMenu/Menu"}};
    for (const auto& c : panels) {
        GameObject* panel = p.Find(c.panel);
        ASSERT_NE(panel, nullptr) << c.panel;
        panel->SetActive(true);
        // A frame with the panel open, so the touch test sees the changed screen.
        p.Frame();
        for (GameObject* button : {robot->cleanRobotButton->gameObject(), p.hud->mapBtn->gameObject(), indicator,
                                   p.hud->musicON->gameObject()}) {
            const engine::Vector2 at = button->GetComponent<engine::RectTransform>()->CanvasRect().Center();
            // ButtonAt tells which button a touch would reach without pressing it, so the loop
            // leaves the state of the HUD alone.
            engine::Button* reached = engine::UiInput::ButtonAt(p.world, at);
            // Two results are right: null, when a part of the panel without a button takes the
            // touch, and a button that belongs to the panel and happens to lie at the same place.
            // The message uses reached only on failure, and then it is not null.
            EXPECT_TRUE(reached == nullptr || reached->transform()->IsChildOf(panel->transform()))
                << c.panel << " open: a touch on " << button->name << " reached " << reached->gameObject()->name;
        }
        // Closed again, so that the next panel has to cover the buttons by itself.
        panel->SetActive(false);
    }
    // With nothing open the buttons answer again.
    EXPECT_EQ(engine::UiInput::ButtonAt(p.world, robot->cleanRobotButton->GetComponent<engine::RectTransform>()
                                                      ->CanvasRect()
                                                      .Center()),
              robot->cleanRobotButton.get());
}

// The ad debug panel's button is one of the HUD's: an open panel takes its touches too, a
// tap on it opens the debug panel, and where it is not allowed (release builds, the player's
// page) it is not there at all.
TEST(HudPrefab, TheAdDebugButtonLiesBeneathOpenPanelsAndOnlyWhereAllowed) {
    // The permission is static and shared with other tests. The destructor puts the old value back
    // even when an ASSERT leaves the test early.
    struct Restore {
        bool was = game::DebugManager::ButtonAllowed();
        ~Restore() { game::DebugManager::SetButtonAllowed(was); }
    } restore;
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        // Set before the HUD and the debug prefab are created, so both come up with the permission
        // already in place.
        game::DebugManager::SetButtonAllowed(allowed);
        HudPrefab p;
        ASSERT_NE(p.hud, nullptr);
        GameObject* debug = engine::Prefabs::Instantiate("Prefabs/Ads/DebugManager");
        ASSERT_NE(debug, nullptr) << engine::Prefabs::LastError();
        auto* panel = debug->GetComponent<game::DebugManager>();
        p.Frame();
        // The button is found in both cases, since Find also sees hidden objects. Where it is not
        // allowed it must be inactive.
        GameObject* button = p.Find("AdsDebugButton");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->activeInHierarchy(), allowed);
        if (!allowed) {
            // The debug object is a separate prefab outside the HUD's tree, so destroying the HUD
            // would not remove it.
            p.world.DestroyImmediate(debug);
            continue;
        }
        EXPECT_EQ(panel->button->gameObject(), button);
        // The point is taken once and used for the covered lookup and for both taps, so the popup
        // alone makes the difference.
        const engine::Vector2 at = button->GetComponent<engine::RectTransform>()->CanvasRect().Center();
        GameObject* popup = p.Find("OffLineRewardUI");
        popup->SetActive(true);
        p.Frame();
        engine::Button* reached = engine::UiInput::ButtonAt(p.world, at);
        EXPECT_TRUE(reached == nullptr || reached->transform()->IsChildOf(popup->transform()))
            << "a touch on the ad debug button under the offline popup reached " << reached->gameObject()->name;
        popup->SetActive(false);
        p.Frame();
        // One tap opens the debug panel and the next closes it. If a tap were handled twice, the
        // panel would be closed again after the first one. The second tap also shows that the open
        // panel does not cover its own button.
        ASSERT_TRUE(engine::UiInput::Tap(p.world, at));
        EXPECT_TRUE(panel->debugPanel->activeSelf());
        ASSERT_TRUE(engine::UiInput::Tap(p.world, at));
        EXPECT_FALSE(panel->debugPanel->activeSelf());  // one toggle a tap
        p.world.DestroyImmediate(debug);
    }
}

// The button shows either the call to action or the remaining time, and each case checks that
// exactly one of them is visible.
TEST(HudPrefab, TheIdleRobotButtonAsksForACharge) {
    HudPrefab p;
    ASSERT_NE(p.hud, nullptr);
    auto* robot = game::CleanRobotMenu::instance.get();
    ASSERT_NE(robot, nullptr);
    ASSERT_TRUE(robot->robotCallToAction);
    struct Case {
        int seconds;
        // 1 is the boundary: the last second still counts down. The final 0 checks that the call
        // to action comes back after a countdown, not just at the start.
        bool call;  // the call to action shown, not the time
    } cases[] = {{0, true}, {45, false}, {1, false}, {0, true}};
    robot->UnlockUnlockButton();
    for (const Case& c : cases) {
        game::StaticData::RobotTime = c.seconds;
        robot->UpdateCountDown();
        EXPECT_EQ(robot->robotCallToAction->activeInHierarchy(), c.call) << c.seconds;
        EXPECT_EQ(robot->robotCountDown->gameObject()->activeInHierarchy(), !c.call) << c.seconds;
    }
    // RobotTime is static, so a value left here would show up in later tests.
    game::StaticData::RobotTime = 0;
}

}  // namespace

namespace {

// A scene wired the way a restaurant scene wires the HUD and the pads: the HUD prefab at the
// root, each pad a trigger that points into the HUD's panels.
constexpr const char* kPadScene = R"({"objects": [
  {"name": "GameManager", "components": [
    {"type": "GameManager", "fields": {"currentLevel": 1}},
    {"type": "PlayerAndStaffLevelManager", "fields": {"playerMoveSpeedUpNeed": [100, 200, 300, 400, 500, 9999],
      "playerCapacityUpNeed": [100, 200, 300, 400, 500, 9999], "playerProfitsUpNeed": [100, 200, 300, 400, 500, 9999],
      "staffMoveSpeedUpNeed": [100, 200, 300, 400, 500, 9999], "staffCapacityUpNeed": [100, 200, 300, 400, 500, 9999],
      "staffEmployUpNeed": [100, 200, 300, 400, 500, 9999]}}]},
  {"prefab": "Prefabs/UI/HUD", "name": "HUD"},
  {"name": "Player", "tag": "Player", "transform": {"position": [0, 0, -6]}, "components": [
    {"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}},
    {"type": "PlayerController", "fields": {"speed": 6}}]},
  {"name": "PlayerUP", "children": [{"name": "Spot", "components": [
    {"type": "BoxCollider", "fields": {"size": [1.8, 1.0, 1.8], "center": [0, 0.5, 0], "isTrigger": true}},
    {"type": "PlayerUpgradeTrigger", "fields": {"playerUpUI": "/HUD/PlayerUpgradePanel"}}]}]},
  {"name": "HRUP", "transform": {"position": [6, 0, 0]}, "children": [{"name": "Spot", "components": [
    {"type": "BoxCollider", "fields": {"size": [1.8, 1.0, 1.8], "center": [0, 0.5, 0], "isTrigger": true}},
    {"type": "StaffUpgradeTrigger", "fields": {"staffUpUI": "/HUD/StaffUpgradePanel"}}]}]}
]})";

// Gives the scene its own asset folder: the real UI prefabs are copied beside a scene file written
// by the test. The prefabs stay the shipped ones, and no test scene has to be kept among the
// game's assets.
struct PadScene {
    testsupport::TempDataDir dir;
    std::filesystem::path root;
    engine::World world;

    PadScene() {
        root = std::filesystem::path(dir.path) / "assets";
        std::filesystem::create_directories(root / "scenes");
        // Both folders must exist before the copy below, because copy_file does not create them.
        std::filesystem::create_directories(root / "prefabs" / "UI");
        // The HUD with every panel it is built from.
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(SNACK_SOURCE_DIR) / "assets/prefabs/UI"))
            std::filesystem::copy_file(e.path(), root / "prefabs" / "UI" / e.path().filename());
        std::ofstream(root / "scenes" / "PadScene.json") << kPadScene;
        // The root is switched once the files are in place and before the session starts.
        engine::Assets::SetRoot(root.string());
        game::GameSession::Start(world);
    }
    // Runs before the members are destroyed, so the static root stops naming the folder before the
    // folder is removed.
    ~PadScene() { engine::Assets::SetRoot(""); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60.f);
    }
};

// The pads are 1.8 wide and 6 apart, and the player starts 6 away from the first one. With a
// radius of 0.35 the player touches a pad from at most 1.25 away, so no position used here touches
// both.
TEST(HudPrefab, PadsInASceneOpenTheHudsPanelsWhileThePlayerStandsOnThem) {
    PadScene s;
    ASSERT_TRUE(s.world.Get<engine::SceneManager>().Load("PadScene")) << s.world.Get<engine::SceneManager>().LastError();
    s.Frame(2);
    engine::Transform* hud = s.world.Find("HUD")->transform();
    GameObject* playerPanel = hud->Find("PlayerUpgradePanel")->gameObject();
    GameObject* staffPanel = hud->Find("StaffUpgradePanel")->gameObject();
    engine::Transform* player = s.world.Find("Player")->transform();
    EXPECT_FALSE(playerPanel->activeSelf());

    // The player is placed on the pad directly. The frames after it let the physics notice the
    // overlap and call the trigger.
    player->SetPosition({0.f, 0.f, 0.f});
    s.Frame(3);
    EXPECT_TRUE(playerPanel->activeSelf());
    // The test did not call RefreshUI, so the price shows that the pad fills the rows as it opens
    // the panel.
    EXPECT_EQ(playerPanel->GetComponent<game::PlayerUpgradeUI>()->moveSpeed.moneyText->text, "100");
    // Going straight from one pad to the other must both close the first panel and open the
    // second.
    player->SetPosition({6.f, 0.f, 0.f});
    s.Frame(3);
    EXPECT_FALSE(playerPanel->activeSelf());
    EXPECT_TRUE(staffPanel->activeSelf());
    player->SetPosition({0.f, 0.f, -6.f});
    s.Frame(3);
    EXPECT_FALSE(staffPanel->activeSelf());
}

}  // namespace

namespace {

TEST(HudPrefab, TheStateDumpReadsWhatTheHudShows) {
    HudPrefab p;
    ASSERT_NE(p.hud, nullptr);
    p.Frame(2);
    // 1500 is shown shortened, as "1.50K". The dump reports the text the player sees and not the
    // raw number.
    p.gm->AddMoney(1500);
    // One touch turns off both "music" and "sound" in the dump, as both follow the one stored
    // Sound switch. The haptic switch is untouched and reads true.
    p.Tap(p.hud->musicON->gameObject());
    EXPECT_EQ(game::HudDump(), (nlohmann::ordered_json{{"money", "1.50K"}, {"progress", "0/100"}}));
    EXPECT_EQ(game::SwitchesDump(), (nlohmann::ordered_json{{"music", false}, {"sound", false}, {"haptic", true}}));

    // Without the scene's managers: no HUD, and the switches as stored.
    p.world.DestroyImmediate(p.root);
    // With the audio manager gone as well, the dump has to fall back on the stored switches. They
    // must match the values read before, which shows that the touch was saved and not just held by
    // the manager.
    p.world.DestroyImmediate(game::AudioManager::instance->gameObject());
    // A null value instead of an object with empty texts, so a reader can tell that there is no
    // HUD.
    EXPECT_TRUE(game::HudDump().is_null());
    EXPECT_EQ(game::SwitchesDump(), (nlohmann::ordered_json{{"music", false}, {"sound", false}, {"haptic", true}}));
}

}  // namespace
