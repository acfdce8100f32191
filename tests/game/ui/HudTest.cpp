// The HUD's start-up, toggles, boosts and map button.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/PlayerController.h"
#include "game/session/GameSession.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/TempDataDir.h"
#include "game/state/ValueTemplate.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIManager.h"
#include "sdk/haptics/Haptics.h"
#include "UiFakes.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::PlayerPrefs;
using game::UIManager;

// Builds a whole HUD in a bare world and steps it frame by frame, so that the tests can check
// stored settings, timers, clicks and scene loading from outside. The constructor creates the
// manager, audio, player, fakes and HUD, wires them into the HUD's fields and then runs the test's
// callback. Anything the HUD must find at start-up has to be in place before the first Frame call.
// Preferences, the save file and the event bus are reached through static calls, not through the
// world. The directory is declared first, so it is destroyed after the world.
struct HudScene {
    testsupport::TempDataDir dir;
    engine::World world;
    // These raw pointers refer to objects created in the world. A test that destroys one of them
    // must not use its pointer afterwards.
    game::GameManager* gm = nullptr;
    game::AudioManager* audio = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* effects = nullptr;
    game::PlayerController* player = nullptr;
    UIManager* hud = nullptr;
    uitest::FakePads* pads = nullptr;
    uitest::FakeBoosts* boosts = nullptr;
    uitest::FakePopup* popup = nullptr;
    uitest::FakeDoor* door = nullptr;

    // `before` runs once everything exists and before the first frame (stored settings).
    explicit HudScene(std::function<void()> before = nullptr) {
        game::GameSession::Start(world);
        gm = world.CreateGameObject("GameManager")->AddComponent<game::GameManager>();
        auto* values = gm->gameObject()->AddComponent<game::ValueTemplate>();
        // Two steps are enough for the money tests: index 1 gives 200, and an index past the end
        // must also give 200.
        values->moneyNum = {100, 200};

        auto* audioGo = world.CreateGameObject("AudioManager");
        audio = audioGo->AddComponent<game::AudioManager>();
        audio->audioClips = {"click", "1", "2", "3", "take", "5", "6", "7"};
        // Music and effects get separate sources, so a test can tell a stopped tune from a click
        // that was or was not played.
        music = world.CreateGameObject("Music", audioGo->transform())->AddComponent<engine::AudioSource>();
        music->clip = "music";
        effects = world.CreateGameObject("Effects", audioGo->transform())->AddComponent<engine::AudioSource>();
        audio->musicAudioSource = music;
        audio->soundAudioSource = effects;

        auto* playerGo = world.CreateGameObject("Player");
        playerGo->tag = "Player";
        player = playerGo->AddComponent<game::PlayerController>();

        auto* fakes = world.CreateGameObject("Fakes");
        pads = fakes->AddComponent<uitest::FakePads>();
        boosts = fakes->AddComponent<uitest::FakeBoosts>();

        GameObject* canvas = world.CreateGameObject("HUD");
        hud = canvas->AddComponent<UIManager>();
        auto* t = canvas->transform();
        hud->musicON = MakeButton("MusicOn", t);
        hud->musicOFF = MakeButton("MusicOff", t);
        hud->hapticON = MakeButton("HapticOn", t);
        hud->hapticOFF = MakeButton("HapticOff", t);
        // Iterating over pointers fills the HUD's own two badges in place. Both start hidden with
        // 120 s to run, the length on which the countdown test bases its frame count.
        for (game::RewardTimeUI* badge : {&hud->playerMoveSpeed, &hud->playerCapacity}) {
            badge->rewardUI = world.CreateGameObject("Badge", t);
            badge->rewardUI->SetActive(false);
            badge->image = world.CreateGameObject("Fill", badge->rewardUI->transform())->AddComponent<engine::Image>();
            badge->timeText = world.CreateGameObject("Time", badge->rewardUI->transform())->AddComponent<engine::Text>();
            badge->maxTime = 120.f;
        }
        hud->boostMoney = Panel("BoostMoney", t);
        hud->boostSpeed = Panel("BoostSpeed", t);
        hud->boostCapacity = Panel("BoostCapacity", t);
        hud->boostMoneyButton = MakeButton("Watch", hud->boostMoney->transform());
        hud->boostSpeedButton = MakeButton("Watch", hud->boostSpeed->transform());
        hud->boostCapacityButton = MakeButton("Watch", hud->boostCapacity->transform());
        hud->closedMoneyBtn = MakeButton("Close", hud->boostMoney->transform());
        hud->closedSpeedBtn = MakeButton("Close", hud->boostSpeed->transform());
        hud->closedCapacityBtn = MakeButton("Close", hud->boostCapacity->transform());
        hud->moneyNum = world.CreateGameObject("Amount", hud->boostMoney->transform())->AddComponent<engine::Text>();
        hud->loadingScene = Panel("Loading", t);
        door = hud->loadingScene->AddComponent<uitest::FakeDoor>();
        hud->mapBtn = MakeButton("Map", t);
        // Starts disabled, so finding it enabled later proves that the HUD did it.
        hud->mapBtn->interactable = false;
        hud->pointUI = Panel("MapDot", t);
        GameObject* popupGo = Panel("OffLinePopup", t);
        popup = popupGo->AddComponent<uitest::FakePopup>();
        hud->offLineRewardUI = popupGo;
        // Has to stay the last statement: callbacks reach into the scene while it is still being
        // constructed, and by now all its pointers are set.
        if (before) before();
    }
    Button* MakeButton(const char* name, engine::Transform* parent) {
        return world.CreateGameObject(name, parent)->AddComponent<Button>();
    }
    // Panels begin hidden, so one that is found active was opened by the HUD or by the test
    // itself.
    GameObject* Panel(const char* name, engine::Transform* parent) {
        GameObject* go = world.CreateGameObject(name, parent);
        go->SetActive(false);
        return go;
    }
    // Delays are counted in frames of 1/60 s unless a test passes its own step, so 90 frames make
    // 1.5 s. Nothing advances between calls.
    void Frame(int n = 1, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    static bool Shown(const Button* b) { return b->gameObject()->activeSelf(); }
};

// Runs four start-ups that differ in the stored ShowAnim value and in whether the overlay has a
// door. Only the value 1 together with a door brings the overlay up.
TEST(HudStart, TheOverlayShowsUnlessEnteredFromTheBootLoader) {
    struct Case {
        int showAnim;
        bool door, overlay;
    };
    // 0 (no scene change under way) shows no overlay either: its door would close for good.
    for (Case c : {Case{-1, true, false}, Case{1, true, true}, Case{0, true, false}, Case{1, false, false}}) {
        // The lambda captures the scene inside its own initializer. That works because the
        // constructor calls it only after filling in the members used here.
        HudScene s([&] {
            PlayerPrefs::SetInt("ShowAnim", c.showAnim);
            // Removes just the door component. The panel it sat on has to remain, as the checks
            // below still read its active flag.
            if (!c.door) s.world.Destroy(static_cast<engine::Component*>(s.door));
        });
        s.Frame();
        // Even when the overlay is due, it is not up after the first frame; it appears within the
        // next three.
        EXPECT_FALSE(s.hud->loadingScene->activeSelf()) << c.showAnim;
        s.Frame(3);  // 0.05 s
        EXPECT_EQ(s.hud->loadingScene->activeSelf(), c.overlay) << c.showAnim << " door " << c.door;
        if (c.showAnim != 1) {
            // The fallback of -5 tells a stored 0 from a missing key, so this proves that -1 was
            // replaced by 0 at start-up.
            EXPECT_EQ(PlayerPrefs::GetInt("ShowAnim", -5), 0);
        }
    }
}

// Brackets the 1.5 s delay from both sides: 88 frames are 1.47 s and 91 frames are 1.52 s.
TEST(HudStart, MapButtonBecomesUsableAfterOneAndAHalfSeconds) {
    HudScene s;
    s.Frame(88);  // 1.47 s
    EXPECT_FALSE(s.hud->mapBtn->interactable);
    s.Frame(3);
    EXPECT_TRUE(s.hud->mapBtn->interactable);
}

TEST(HudStart, OfflinePopupOpensForMoreThanAMinuteAway) {
    struct Case {
        int seconds;
        int inits;
    };
    // The limit is strict: 60 s away opens nothing, 61 s opens the popup once. The last case has
    // no time at all in restaurant 2, so only the 5000 s of restaurant 1 could open it by mistake.
    for (Case c : {Case{60, 0}, Case{61, 1}, Case{0, 0}}) {
        HudScene s([&] {
            // Restaurant 2 collected the time; restaurant 1 a lot more, which must not count.
            game::SaveData data;
            data.level2.saveNodes.emplace();
            data.level2.offlineTime = c.seconds;
            data.level1.saveNodes.emplace();
            data.level1.offlineTime = 5000;
            game::SaveData::WriteSaveData(data);
        });
        // Set after construction but before the first frame, so the start-up code already sees
        // restaurant 2 as the current one.
        s.gm->currentLevel = 2;
        s.Frame(88);
        EXPECT_EQ(s.popup->inits, 0) << "not before 1.5 s";
        s.Frame(3);
        EXPECT_EQ(s.popup->inits, c.inits) << c.seconds;
    }
}

TEST(HudStart, WithoutAGameManagerNothingOpens) {
    HudScene s([&] {
        game::SaveData data;
        data.level1.saveNodes.emplace();
        data.level1.offlineTime = 5000;
        game::SaveData::WriteSaveData(data);
        // The manager is gone before the first frame, so the HUD has to start without it. From
        // here on the scene's gm pointer must not be used.
        s.world.DestroyImmediate(s.gm->gameObject());
    });
    // 100 frames are 1.67 s, past the moment at which the popup would open.
    s.Frame(100);
    EXPECT_EQ(s.popup->inits, 0);
}

// The stored values are inverted: 1 means switched off and 0 means switched on. The button that is
// visible shows the present state, so clicking musicON turns the music off.
TEST(HudToggles, MusicButtonSwitchesMusicAndEffectsAndShowsTheMatchingButton) {
    HudScene s;
    s.Frame();
    ASSERT_TRUE(HudScene::Shown(s.hud->musicON));
    ASSERT_FALSE(HudScene::Shown(s.hud->musicOFF));

    EXPECT_TRUE(s.hud->musicON->Click());
    EXPECT_EQ(s.effects->clip, "click");
    // One play here and still one after switching back on: the click sound follows the setting as
    // it was before the button changed it.
    EXPECT_EQ(s.effects->playCount(), 1) << "the click is heard when switching off";
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
    EXPECT_FALSE(s.music->isPlaying());
    EXPECT_FALSE(HudScene::Shown(s.hud->musicON));
    EXPECT_TRUE(HudScene::Shown(s.hud->musicOFF));

    EXPECT_TRUE(s.hud->musicOFF->Click());
    EXPECT_EQ(s.effects->playCount(), 1) << "and not when switching on";
    // With -1 as the fallback, a result of 0 shows that the key was written and not merely absent.
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
    EXPECT_TRUE(s.music->isPlaying());
    EXPECT_TRUE(HudScene::Shown(s.hud->musicON));
    EXPECT_FALSE(HudScene::Shown(s.hud->musicOFF));
}

// Haptics have their own key and flag. The absent Sound key shows that this button did not write
// the sound setting, not even with its old value.
TEST(HudToggles, HapticButtonSwitchesVibrationOnly) {
    HudScene s;
    s.Frame();
    EXPECT_TRUE(s.hud->hapticON->Click());
    EXPECT_EQ(s.effects->playCount(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Haptic"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound"));
    EXPECT_FALSE(s.audio->isHaptic);
    EXPECT_TRUE(s.audio->soundFlag);
    EXPECT_TRUE(HudScene::Shown(s.hud->hapticOFF));
    EXPECT_FALSE(HudScene::Shown(s.hud->hapticON));
    EXPECT_TRUE(s.hud->hapticOFF->Click());
    EXPECT_EQ(PlayerPrefs::GetInt("Haptic", -1), 0);
    EXPECT_TRUE(HudScene::Shown(s.hud->hapticON));
}

TEST(HudToggles, StoredSwitchesPickTheButtonsAtStart) {
    HudScene s([] {
        // Only Sound is stored, not Music, yet the music buttons must show the off state. The
        // button pair therefore follows the Sound key at start-up.
        PlayerPrefs::SetInt("Sound", 1);
        PlayerPrefs::SetInt("Haptic", 0);
    });
    s.Frame();
    EXPECT_FALSE(HudScene::Shown(s.hud->musicON));
    EXPECT_TRUE(HudScene::Shown(s.hud->musicOFF));
    EXPECT_TRUE(HudScene::Shown(s.hud->hapticON));
    EXPECT_FALSE(HudScene::Shown(s.hud->hapticOFF));
}

// Sound and vibration are independent: switching effects off must not silence the haptics, and
// switching haptics off must stop the count from rising.
TEST(HudToggles, WithSoundOffTakingAnItemStillVibrates) {
    HudScene s;
    // With no backend installed, vibrations can be read from HeadlessCount.
    sdk::Haptics::Install(nullptr);
    s.Frame();
    s.hud->musicON->Click();
    // Taken after the click on musicON, because that click is itself still heard and would
    // otherwise spoil the comparison.
    int plays = s.effects->playCount();

    auto* carry = s.player->gameObject()->AddComponent<game::CarryItemCtrl>();
    carry->isPlayer = true;
    carry->UpdateMax();
    game::ItemStack pile;
    pile.Push(s.world.CreateGameObject("Burger"));
    ASSERT_TRUE(carry->Carry(game::ItemType::Burger, pile));
    EXPECT_EQ(sdk::Haptics::HeadlessCount(), 1);
    EXPECT_EQ(s.effects->playCount(), plays);

    s.hud->hapticON->Click();  // heard nothing either: effects are off
    carry->Pop();
    EXPECT_EQ(sdk::Haptics::HeadlessCount(), 1);
}

// Runs the same countdown for both timed boosts. Pointers to members select the start method and
// the badge, so the two cases share every check.
TEST(HudBoosts, BadgeCountsDownAndEndsTheFrameAfterReachingZero) {
    struct Case {
        void (UIManager::*start)();
        game::RewardTimeUI UIManager::*badge;
        game::AdAreaType kind;
        const char* off;
    };
    for (Case c : {Case{&UIManager::OnRewardPlayerMoveSpeed, &UIManager::playerMoveSpeed, game::AdAreaType::Shoes,
                        "OffSpeed"},
                   Case{&UIManager::OnRewardPlayerCapacity, &UIManager::playerCapacity, game::AdAreaType::Glove,
                        "OffCapacity"}}) {
        HudScene s;
        s.Frame();
        game::RewardTimeUI& badge = s.hud->*c.badge;
        (s.hud->*c.start)();
        EXPECT_TRUE(badge.rewardUI->activeSelf());
        EXPECT_FLOAT_EQ(badge.image->fillAmount, 1.f);

        // A quarter second is exact in binary, so 480 subtractions reach zero without rounding
        // error. A step of 1/60 s could end a frame early or late.
        const float dt = 0.25f;  // 480 frames make the 120 s exactly
        s.Frame(1, dt);
        // One step leaves 119.75 s. The text drops the fraction and shows 119 s as 01:59, while
        // the fill keeps it.
        EXPECT_EQ(badge.timeText->text, "01:59");
        EXPECT_NEAR(badge.image->fillAmount, 119.75f / 120.f, 1e-5f);
        s.Frame(479, dt);
        EXPECT_EQ(badge.timeText->text, "00:00");
        // At exactly zero the badge is still up; ending the boost takes one more frame.
        EXPECT_TRUE(badge.rewardUI->activeSelf());
        EXPECT_TRUE(s.pads->returned.empty()) << "the kind stays out while the boost runs";

        s.Frame(1, dt);
        EXPECT_FALSE(badge.rewardUI->activeSelf());
        EXPECT_FALSE(badge.flag);
        // Expiry does three things in the same frame: it hides the badge, hands the kind back to
        // the pads and calls the matching off method. The start method was called directly, so
        // that off call is the only one recorded.
        EXPECT_EQ(s.pads->returned, std::vector<game::AdAreaType>{c.kind});
        ASSERT_EQ(s.boosts->calls.size(), 1u);
        EXPECT_STREQ(s.boosts->calls[0], c.off);
        // Further frames must not end the boost again, or the kind would be handed back twice.
        s.Frame(5, dt);
        EXPECT_EQ(s.pads->returned.size(), 1u);
    }
}

TEST(HudBoosts, TimeFormat) {
    struct Case {
        float t;
        const char* text;
    };
    // Fractions are cut, so 75.4 gives 01:15. There is no hour field: 3600 s stay 60:00, and 6000
    // s widen the minutes to three digits. Negative times read as zero.
    for (Case c : {Case{75.4f, "01:15"}, Case{3600.f, "60:00"}, Case{119.99f, "01:59"}, Case{0.f, "00:00"},
                   Case{-0.4f, "00:00"}, Case{-3.f, "00:00"}, Case{6000.f, "100:00"}})
        EXPECT_EQ(UIManager::ConvertToTimeFormat(c.t), c.text) << c.t;
}

TEST(HudBoosts, WatchingGrantsTheBoostClosesThePanelAndFreesThePlayer) {
    HudScene s;
    // Nothing passes this object to the HUD; constructing it is enough for the boost buttons to
    // find a gateway. It is declared after the scene and so is destroyed first.
    uitest::FakeAds ads;
    auto* pad = s.world.CreateGameObject("Pad")->AddComponent<uitest::FakePad>();
    s.Frame();

    // Money: the amount at the boost step, clamped to the list.
    s.hud->moneyLevel = 7;
    s.hud->boostMoney->SetActive(true);
    s.player->isMove = false;
    // The pad is set once and stays in use for all three boosts, which is why its close count goes
    // on rising below.
    s.hud->SetAdArea(pad);
    // The fake answers within the click, so the results can be checked without stepping a frame.
    s.hud->boostMoneyButton->Click();
    // Step 7 lies beyond the list {100, 200}, so the last entry is paid into a purse that held 0.
    EXPECT_EQ(s.gm->playerMoney, 200);
    // Money has no running time, so its kind goes back at once.
    EXPECT_EQ(s.pads->returned, std::vector<game::AdAreaType>{game::AdAreaType::Money});
    EXPECT_FALSE(s.hud->boostMoney->activeSelf());
    EXPECT_TRUE(s.player->isMove);
    EXPECT_EQ(pad->closes, 1);

    // Speed and capacity: the boost starts through the boost manager, which starts the badge.
    for (auto [panel, button, badge, call] :
         {std::tuple{s.hud->boostSpeed, s.hud->boostSpeedButton, &s.hud->playerMoveSpeed, "OnSpeed"},
          std::tuple{s.hud->boostCapacity, s.hud->boostCapacityButton, &s.hud->playerCapacity, "OnCapacity"}}) {
        panel->SetActive(true);
        s.player->isMove = false;
        button->Click();
        // Checks that the HUD goes through the boost manager and does not merely start its own
        // badge.
        EXPECT_STREQ(s.boosts->calls.back(), call);
        EXPECT_TRUE(badge->flag);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_TRUE(s.player->isMove);
    }
    // One close for each of the three granted boosts.
    EXPECT_EQ(pad->closes, 3);
    EXPECT_EQ(ads.asked, (std::vector<sdk::RewardType>{sdk::RewardType::GetMoney, sdk::RewardType::GetBuff,
                                                      sdk::RewardType::GetBuff}));
    EXPECT_EQ(s.pads->returned.size(), 1u) << "timed kinds come back when their badge ends";
}

TEST(HudBoosts, RefusingOrClosingChangesNothingButThePanel) {
    HudScene s;
    uitest::FakeAds ads;
    // The gateway is present but gives no reward, unlike the test further down where there is
    // none.
    ads.grant = false;
    auto* pad = s.world.CreateGameObject("Pad")->AddComponent<uitest::FakePad>();
    s.Frame();
    s.hud->SetAdArea(pad);
    s.hud->boostMoney->SetActive(true);
    s.player->isMove = false;
    s.hud->boostMoneyButton->Click();
    EXPECT_EQ(s.gm->playerMoney, 0);
    // A refusal leaves the panel open and the player held, so the offer can be tried again or
    // closed by hand.
    EXPECT_TRUE(s.hud->boostMoney->activeSelf());
    EXPECT_FALSE(s.player->isMove);

    // Closing is what releases the player here. It hides the panel without closing the pad, as the
    // count of 0 below confirms.
    s.hud->closedMoneyBtn->Click();
    EXPECT_FALSE(s.hud->boostMoney->activeSelf());
    EXPECT_TRUE(s.player->isMove);
    s.hud->boostSpeed->SetActive(true);
    s.hud->closedSpeedBtn->Click();
    s.hud->boostCapacity->SetActive(true);
    s.hud->closedCapacityBtn->Click();
    EXPECT_FALSE(s.hud->boostSpeed->activeSelf());
    EXPECT_FALSE(s.hud->boostCapacity->activeSelf());
    EXPECT_EQ(pad->closes, 0);
    EXPECT_TRUE(s.pads->returned.empty());
    EXPECT_TRUE(s.boosts->calls.empty());
}

// No FakeAds is created here. The panel stays open, and calling BoostSpeed directly must start no
// boost either.
TEST(HudBoosts, WithoutAnAdGatewayTheBoostButtonsDoNothing) {
    HudScene s;
    s.Frame();
    s.hud->boostMoney->SetActive(true);
    s.hud->boostMoneyButton->Click();
    s.hud->BoostSpeed();
    EXPECT_EQ(s.gm->playerMoney, 0);
    EXPECT_TRUE(s.hud->boostMoney->activeSelf());
    EXPECT_TRUE(s.boosts->calls.empty());
}

TEST(HudBoosts, MoneyAmountIsWrittenOnlyWhileOnScreenAndOnFlushedMoney) {
    HudScene s;
    s.Frame();
    // A marker the HUD would never write, so leaving the text alone can be told from writing an
    // amount.
    s.hud->moneyNum->text = "?";
    s.hud->ShowMoneyNum();
    EXPECT_EQ(s.hud->moneyNum->text, "?") << "its panel is hidden";
    s.hud->boostMoney->SetActive(true);
    s.hud->moneyLevel = 1;
    // The HUD listens for this event, so the text is refreshed without a direct call. Step 1 of
    // {100, 200} gives 200.
    engine::EventBus::Instance().Raise("FlushedMoney");
    EXPECT_EQ(s.hud->moneyNum->text, "200");
}

// A scene folder with a "Map" scene, or a broken one.
struct MapScenes {
    // The folder is found relative to this source file, so the working directory does not matter,
    // but the sources must still be where they were compiled.
    explicit MapScenes(const char* which) {
        engine::Assets::SetRoot((std::filesystem::path(__FILE__).parent_path() / "data" / which).string());
    }
    // Keeps the test folder from remaining the root for later tests. Declared before the scene,
    // this object is destroyed after it.
    ~MapScenes() { engine::Assets::SetRoot(""); }
};

// Follows a map change through its stages: the click raises the overlay, the event bus is emptied
// once the map has loaded, and the scene switches after the rest of the 1.5 s wait.
TEST(HudMap, TheMapButtonClearsTheDotAndLoadsTheMapBehindTheOverlay) {
    MapScenes scenes("map");
    HudScene s([] { PlayerPrefs::SetInt("ShowAnim", -1); });
    s.hud->lockNumber = 21;
    // 100 frames take the scene past 1.5 s, so the map button accepts the click.
    s.Frame(100);
    s.hud->ProgressValue(nullptr);  // a star lands at 100
    ASSERT_EQ(PlayerPrefs::GetInt("MapPoint"), 1);
    ASSERT_TRUE(s.hud->pointUI->activeSelf());
    s.hud->ProgressValue(nullptr);
    // The value is a flag, not a tally: a second call leaves it at 1.
    EXPECT_EQ(PlayerPrefs::GetInt("MapPoint"), 1);
    int listeners = 0;
    // This listener is a probe: as long as the bus is intact, each raise adds one.
    engine::EventBus::Instance().AddListener("SetWork", [&] { ++listeners; });

    EXPECT_TRUE(s.hud->mapBtn->Click());
    EXPECT_TRUE(s.hud->loadingScene->activeSelf());
    // Leaves 1 behind for the next scene, the value that brings up the overlay on entry.
    EXPECT_EQ(PlayerPrefs::GetInt("ShowAnim"), 1);
    EXPECT_FALSE(s.hud->mapBtn->interactable);
    EXPECT_EQ(PlayerPrefs::GetInt("MapPoint", -1), 0);
    EXPECT_FALSE(s.hud->pointUI->activeSelf());
    engine::EventBus::Instance().Raise("SetWork");
    EXPECT_EQ(listeners, 1) << "nothing is torn down before the map has loaded";
    s.Frame(10);
    engine::EventBus::Instance().Raise("SetWork");
    EXPECT_EQ(listeners, 1) << "the event bus is emptied once the map is ready";

    // 10 and 68 frames since the click are 1.3 s, so the old scene is still active; 60 more make
    // 2.3 s.
    s.Frame(68);  // 1.3 s: ready, waiting out its 1.5 s
    EXPECT_NE(engine::SceneManager::GetActiveScene().name, "Map");
    s.Frame(60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Map");
}

// A failed load has to undo what the click did: the overlay goes, the button works again, ShowAnim
// returns to 0 and the bus keeps its listeners.
TEST(HudMap, AMissingOrBrokenMapSceneLeavesTheRestaurantRunning) {
    for (const char* which : {"none", "broken"}) {
        MapScenes scenes(which);
        HudScene s([] { PlayerPrefs::SetInt("ShowAnim", -1); });
        s.Frame(100);
        PlayerPrefs::SetInt("MapPoint", 1);
        int listeners = 0;
        engine::EventBus::Instance().AddListener("SetWork", [&] { ++listeners; });
        s.hud->mapBtn->Click();
        // Half a second is enough for the failure to be noticed and undone, without waiting for
        // the 1.5 s.
        s.Frame(30);
        engine::EventBus::Instance().Raise("SetWork");
        EXPECT_EQ(listeners, 1) << which << ": the restaurant still hears its events";
        EXPECT_FALSE(s.hud->loadingScene->activeSelf()) << which;
        EXPECT_TRUE(s.hud->mapBtn->interactable) << which;
        EXPECT_EQ(PlayerPrefs::GetInt("ShowAnim"), 0) << which;
        EXPECT_NE(engine::SceneManager::GetActiveScene().name, "Map");
        // With no map scene the dot must survive the click. For the broken scene this test makes
        // no demand on it.
        if (std::string(which) == "none") {
            EXPECT_EQ(PlayerPrefs::GetInt("MapPoint"), 1);
        }
    }
}

}  // namespace
