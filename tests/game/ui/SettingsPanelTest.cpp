// The settings panel on the HUD: opened by the gear, modal like the other panels, each row
// a preference of its own that the device keeps (not the progress), and the first launch's
// language from the system.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/scene/Prefabs.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/WriteBehind.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Strings.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiOptions.h"
#include "game/session/GameSession.h"
#include "game/state/GameManager.h"
#include "game/state/Prefs.h"
#include "game/state/SaveData.h"
#include "game/state/SaveTransfer.h"
#include "game/state/TempDataDir.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PlayerSettings.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIManager.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// A whole game session around the HUD prefab, driven the way a player drives it: a test taps a
// control by its path, then reads the outcome from the label, from PlayerPrefs, or from the
// rectangles on the canvas. Tests that need no HUD start a session by hand instead and check the
// stored language or the exported progress. Language and layout options sit behind static calls
// and outlive a test, so whoever changes them puts them back. The directory is declared before the
// world, so it is made first and removed last.
struct SettingsHud {
    testsupport::TempDataDir dir;
    engine::World world;
    GameObject* root = nullptr;
    game::SettingsPanel* panel = nullptr;

    SettingsHud() {
        // Has to come before the session starts, because the start picks the language when none is
        // stored. English is what the label checks below rely on.
        game::PlayerSettings::SetSystemLanguage("en_US");
        game::GameSession::Start(world);
        world.CreateGameObject("GameManager")->AddComponent<game::GameManager>();
        world.CreateGameObject("AudioManager")->AddComponent<game::AudioManager>();
        root = engine::Prefabs::Instantiate("Prefabs/UI/HUD");
        // A failed load is only recorded here, as gtest's ASSERT macros do not work in a
        // constructor. The panel pointer then stays null.
        EXPECT_NE(root, nullptr) << engine::Prefabs::LastError();
        if (root) panel = root->GetComponentInChildren<game::SettingsPanel>(true);
        Frame();
    }
    // Without this a mirrored layout or a foreign language from one test would shift the positions
    // and labels the next one expects.
    ~SettingsHud() {
        engine::UiOptions::Reset();
        engine::Strings::Use("en");
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60.f);
    }
    // The path runs from the HUD's root, with slashes between names, and gives null when nothing
    // is there. Rect and Tap have no such answer, so they need a path that exists.
    GameObject* Find(const std::string& path) const {
        engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    engine::UiRect Rect(const std::string& path) const {
        return Find(path)->GetComponent<engine::RectTransform>()->CanvasRect();
    }
    // The path only supplies the point: the touch goes to whatever lies on top there, and the
    // result is false if that swallows it. The rectangle is read anew at each call, so a tap
    // follows a layout that has been mirrored since.
    bool Tap(const std::string& path) { return engine::UiInput::Tap(world, Rect(path).Center()); }
};

TEST(SettingsPanel, TheGearOpensAModalPanelWithEveryChoiceInWords) {
    SettingsHud h;
    ASSERT_NE(h.panel, nullptr);
    // The value labels are read through these links further down, so a missing link is reported
    // here before it is used.
    for (bool linked : {bool(h.panel->openButton), bool(h.panel->settingsMenu), bool(h.panel->closeButton),
                        bool(h.panel->soundValue), bool(h.panel->musicValue), bool(h.panel->hapticValue),
                        bool(h.panel->languageValue), bool(h.panel->textSizeValue),
                        bool(h.panel->reducedMotionValue), bool(h.panel->leftHandedValue)})
        EXPECT_TRUE(linked);
    EXPECT_FALSE(h.panel->IsOpen());
    ASSERT_TRUE(h.Tap("SettingsButton"));
    EXPECT_TRUE(h.panel->IsOpen());
    EXPECT_EQ(h.panel->soundValue->text, "ON");
    EXPECT_EQ(h.panel->languageValue->text, "English");
    EXPECT_EQ(h.panel->textSizeValue->text, "NORMAL");

    // The HUD's own music button lies beneath the dimmer: a touch there stops on the panel.
    EXPECT_FALSE(h.Tap("Settings/MusicOn"));
    // Stored 0 means the sound is on and 1 means it is off, so a 0 here shows that the touch did
    // not reach the button beneath.
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 0), 0);
    ASSERT_TRUE(h.Tap("SettingsPanel/Menu/Window/Close"));
    EXPECT_FALSE(h.panel->IsOpen());
}

TEST(SettingsPanel, EachRowStoresItsOwnKeyAndSaysItsState) {
    // Each key holds 0 until its row is pressed and 1 afterwards, but the words differ: 1 reads as
    // OFF for sound, music and haptic, as LARGE for the text size and as ON for the last two. That
    // is why one expected number serves all six rows.
    struct Row {
        const char* row;
        const char* key;
        const char* shownAfter;
    } rows[] = {
        {"Sound", "Sound", "OFF"},       {"Music", "Music", "OFF"},
        {"Haptic", "Haptic", "OFF"},     {"TextSize", "TextSize", "LARGE"},
        {"ReducedMotion", "ReducedMotion", "ON"}, {"LeftHanded", "LeftHanded", "ON"},
    };
    for (const Row& r : rows) {
        // A HUD per row, so that the destructor resets the options between rows and a mirrored
        // layout does not carry over.
        SettingsHud h;
        ASSERT_TRUE(h.Tap("SettingsButton"));
        const std::string button = std::string("SettingsPanel/Menu/Window/") + r.row + "/Button";
        ASSERT_TRUE(h.Tap(button)) << r.row;
        EXPECT_EQ(PlayerPrefs::GetInt(r.key, 0), 1) << r.row;
        for (const char* other : {"Sound", "Music", "Haptic", "TextSize", "ReducedMotion", "LeftHanded"}) {
            // Compared as a std::string, since comparing two char pointers would compare addresses
            // and not the text.
            if (std::string(other) == r.key) continue;
            EXPECT_EQ(PlayerPrefs::GetInt(other, 0), 0) << r.row << " moved " << other;
        }
        EXPECT_EQ(h.Find(button + "/Value")->GetComponent<engine::Text>()->text, r.shownAfter) << r.row;
        // A second press puts it back (and back into the panel after leaving it: the
        // left-handed layout has mirrored the row's button by now).
        ASSERT_TRUE(h.Tap(button)) << r.row;
        // The fallback is now 1, the opposite of the value expected, so a key that was merely
        // missing would fail. The check after the first press uses 0 for the same reason.
        EXPECT_EQ(PlayerPrefs::GetInt(r.key, 1), 0) << r.row;
    }
}

TEST(SettingsPanel, TheHudsTogglesFollowThePanelsSoundSwitch) {
    SettingsHud h;
    ASSERT_TRUE(h.Tap("SettingsButton"));
    ASSERT_TRUE(h.Tap("SettingsPanel/Menu/Window/Sound/Button"));
    // This pair is named for music but shows the sound switch: pressing Sound swaps which of the
    // two is active, while the music flag stays set.
    EXPECT_FALSE(h.Find("Settings/MusicOn")->activeSelf());
    EXPECT_TRUE(h.Find("Settings/MusicOff")->activeSelf());
    EXPECT_FALSE(game::AudioManager::instance->soundFlag);
    EXPECT_TRUE(game::AudioManager::instance->musicFlag);  // music is a row of its own
}

TEST(SettingsPanel, TheLanguageRowGoesRoundTheShippedLanguages) {
    SettingsHud h;
    ASSERT_TRUE(h.Tap("SettingsButton"));
    std::vector<std::string> seen;
    // Starting from English, four presses visit the other languages and the fifth wraps round to
    // English. The key is read after each press, so the order is checked as well as the set.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(h.Tap("SettingsPanel/Menu/Window/Language/Button"));
        seen.push_back(PlayerPrefs::GetString("Language", ""));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"es", "pt-BR", "de", "fr", "en"}));
    EXPECT_EQ(h.panel->languageValue->text, "English");
}

TEST(SettingsPanel, LeftHandedMirrorsTheHudAndItsTouches) {
    SettingsHud h;
    // Measured before the switch, as the expected positions are worked out from these.
    const engine::UiRect money = h.Rect("MoneyBar"), gear = h.Rect("SettingsButton");
    const float width = engine::Canvas::ScreenSize().x;
    game::PlayerSettings::SetLeftHanded(true);
    const engine::UiRect mirrored = h.Rect("MoneyBar"), gearLeft = h.Rect("SettingsButton");
    // Mirroring turns the gap on the left into the gap on the right. On a screen 1000 wide, a bar
    // at x 20 and 200 wide would land at 1000 - 20 - 200 = 780. Height on the screen does not
    // change.
    EXPECT_NEAR(mirrored.x, width - money.x - money.width, 0.01f);
    EXPECT_NEAR(gearLeft.x, width - gear.x - gear.width, 0.01f);
    EXPECT_EQ(mirrored.y, money.y);
    EXPECT_LT(gearLeft.Center().x, width / 2);
    // The tap aims at the mirrored place, so it opens the panel only if touches are tested against
    // the same layout that the rectangles report.
    EXPECT_TRUE(h.Tap("SettingsButton"));
    EXPECT_TRUE(h.panel->IsOpen());
}

TEST(PlayerSettings, TheFirstLaunchTakesTheSystemsLanguageAndKeepsIt) {
    // The system's name is cut down to a shipped language: region and encoding drop off
    // de_DE.UTF-8, pt_BR becomes pt-BR, and Japanese, which is not shipped, falls back to English.
    // A stored choice wins over the system, as es does over fr_FR, unless it is no known language:
    // klingon gives way to fr.
    struct Case {
        const char* system;
        const char* stored;  // "Language" before the start; "" on a first launch
        const char* used;
    } cases[] = {
        {"de_DE.UTF-8", "", "de"}, {"pt_BR", "", "pt-BR"}, {"ja_JP", "", "en"},
        {"fr_FR", "es", "es"},     {"fr_FR", "klingon", "fr"},
    };
    for (const Case& c : cases) {
        testsupport::TempDataDir dir;
        engine::World world;
        game::PlayerSettings::SetSystemLanguage(c.system);
        game::GameSession::Start(world);
        // The start has already settled on the system's language, so an earlier choice is written
        // over it and applied again, as if it had been there all along.
        if (*c.stored) {
            PlayerPrefs::SetString("Language", c.stored);
            game::PlayerSettings::Apply();
        }
        EXPECT_EQ(engine::Strings::Current(), c.used) << c.system << " / " << c.stored;
        // The language used is also written back, so the fallback and the replaced klingon are
        // stored too.
        EXPECT_EQ(PlayerPrefs::GetString("Language", ""), c.used) << c.system;
        engine::Strings::Use("en");
    }
    game::PlayerSettings::SetSystemLanguage("en_US");
}

TEST(PlayerSettings, ChoicesBelongToTheDeviceNotTheProgress) {
    testsupport::TempDataDir dir;
    engine::World world;
    game::PlayerSettings::SetSystemLanguage("de_DE");
    game::GameSession::Start(world);
    game::PlayerSettings::SetLargeText(true);
    game::PlayerSettings::SetLeftHanded(true);
    game::Prefs::SetTotal(42);
    game::SaveData::WriteSaveData(game::SaveData{});
    // Waiting writes are pushed out first, so the export does not run ahead of them.
    engine::WriteBehind::Flush();
    std::string line, error;
    ASSERT_TRUE(game::SaveTransfer::Export(line, &error)) << error;
    std::string save, prefs;
    ASSERT_TRUE(game::SaveTransfer::Decode(line, save, prefs, &error)) << error;
    for (const char* key : {"Language", "TextSize", "LeftHanded"}) EXPECT_EQ(prefs.find(key), std::string::npos) << key;
    // Proves the exported preferences hold something: an empty text would pass the loop above as
    // well.
    EXPECT_NE(prefs.find("total"), std::string::npos);

    // Importing the progress leaves this device's choices as they are.
    game::PlayerSettings::SetLanguage("fr");
    std::vector<std::string> kept;
    ASSERT_TRUE(game::SaveTransfer::Import(line, kept, &error)) << error;
    EXPECT_EQ(PlayerPrefs::GetString("Language", ""), "fr");
    EXPECT_EQ(PlayerPrefs::GetInt("TextSize", 0), 1);
    // No fixture cleans up here, so the shared language and layout are put back by hand.
    engine::UiOptions::Reset();
    engine::Strings::Use("en");
    game::PlayerSettings::SetSystemLanguage("en_US");
}

}  // namespace
