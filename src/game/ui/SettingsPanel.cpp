/*
 * Runs the settings window: a button press plays the click, changes one stored choice and then
 * rewrites the value labels from the store. Sound, music and vibration go through FlipSwitch,
 * which also brings the HUD's toggles into line, while the other rows change PlayerSettings
 * directly. No choice is kept in the panel itself, so ShowValues can be called at any moment.
 * Opening and closing also hold and release the player.
 */
#include "game/ui/SettingsPanel.h"

#include "game/common/Presence.h"
#include "game/state/Prefs.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PlayerSettings.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiLinks.h"

namespace game {

void SettingsPanel::Describe(engine::Describer& d) {
    d("openButton", openButton)("settingsMenu", settingsMenu)("closeButton", closeButton)("soundButton", soundButton)(
        "soundValue", soundValue)("musicButton", musicButton)("musicValue", musicValue)("hapticButton", hapticButton)(
        "hapticValue", hapticValue)("languageButton", languageButton)("languageValue", languageValue)(
        "textSizeButton", textSizeButton)("textSizeValue", textSizeValue)("reducedMotionButton", reducedMotionButton)(
        "reducedMotionValue", reducedMotionValue)("leftHandedButton", leftHandedButton)(
        "leftHandedValue", leftHandedValue);
}

void SettingsPanel::Awake() {
    instance = this;
    auto wire = [this](const engine::Ref<engine::Button>& b, void (SettingsPanel::*fn)()) {
        // A row whose button is not assigned is skipped, so a scene may leave some of them out.
        if (b) b->onClick.AddListener(this, [this, fn] { (this->*fn)(); });
    };
    wire(openButton, &SettingsPanel::OpenSettings);
    wire(closeButton, &SettingsPanel::CloseSettings);
    wire(soundButton, &SettingsPanel::SoundChange);
    wire(musicButton, &SettingsPanel::MusicChange);
    wire(hapticButton, &SettingsPanel::HapticChange);
    wire(languageButton, &SettingsPanel::LanguageChange);
    wire(textSizeButton, &SettingsPanel::TextSizeChange);
    wire(reducedMotionButton, &SettingsPanel::ReducedMotionChange);
    wire(leftHandedButton, &SettingsPanel::LeftHandedChange);
    ShowValues();
}

void SettingsPanel::OnDestroy() {
    // Cleared only while it still points here: if another panel has woken in the meantime,
    // `instance` is that one's and must stay.
    if (instance.get() == this) instance.Reset();
}

void SettingsPanel::HoldPlayer(bool hold) {
    if (IPlayerHold* player = Presence<IPlayerHold>::Get()) player->SetCanMove(!hold);
}

void SettingsPanel::OpenSettings() {
    Click();
    // The HUD's toggles change the same stored switches without calling ShowValues, so the labels
    // are read afresh before the window appears.
    ShowValues();
    if (settingsMenu) settingsMenu->SetActive(true);
    HoldPlayer(true);
}

void SettingsPanel::CloseSettings() {
    Click();
    if (settingsMenu) settingsMenu->SetActive(false);
    HoldPlayer(false);
}

bool SettingsPanel::IsOpen() const { return settingsMenu && settingsMenu->activeSelf(); }

void SettingsPanel::Click() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->SoundPlay(0);
}

void SettingsPanel::RefreshHud() {
    // The HUD picks its visible toggles from the stored switches, so this must come after the new
    // value is stored.
    if (UIManager* hud = UIManager::instance.get()) hud->InitializeBtnState();
    ShowValues();
}

// The switches are the AudioManager's, which stores them; a scene without one still keeps
// the choice, in the same inverted form (0 on, 1 off).
void SettingsPanel::FlipSwitch(void (AudioManager::*flip)(), int (*stored)(), void (*store)(int)) {
    Click();
    // Just one of the two paths may run, or the choice would be flipped twice. Without an
    // AudioManager a stored 0 becomes 1, and any other value becomes 0.
    if (AudioManager* audio = AudioManager::instance.get()) (audio->*flip)();
    else store(stored() == 0 ? 1 : 0);
    RefreshHud();
}

void SettingsPanel::SoundChange() { FlipSwitch(&AudioManager::SoundSetting, &Prefs::Sound, &Prefs::SetSound); }
void SettingsPanel::MusicChange() { FlipSwitch(&AudioManager::MusicSetting, &Prefs::Music, &Prefs::SetMusic); }
void SettingsPanel::HapticChange() { FlipSwitch(&AudioManager::HapticSetting, &Prefs::Haptic, &Prefs::SetHaptic); }

void SettingsPanel::LanguageChange() {
    Click();
    PlayerSettings::NextLanguage();
    ShowValues();
}

void SettingsPanel::TextSizeChange() {
    Click();
    PlayerSettings::SetLargeText(!PlayerSettings::LargeText());
    ShowValues();
}

void SettingsPanel::ReducedMotionChange() {
    Click();
    PlayerSettings::SetReducedMotion(!PlayerSettings::ReducedMotion());
    ShowValues();
}

void SettingsPanel::LeftHandedChange() {
    Click();
    PlayerSettings::SetLeftHanded(!PlayerSettings::LeftHanded());
    ShowValues();
}

void SettingsPanel::ShowValues() {
    auto put = [](const engine::Ref<engine::Text>& t, const std::string& s) {
        if (t) t->text = s;
    };
    auto onOff = [](bool on) { return std::string(on ? OnText : OffText); };
    // The three audio and vibration switches are stored inverted, so 0 reads as ON; reduced motion
    // and left-handed below are plain booleans and are passed as they are.
    put(soundValue, onOff(Prefs::Sound() == 0));
    put(musicValue, onOff(Prefs::Music() == 0));
    put(hapticValue, onOff(Prefs::Haptic() == 0));
    put(languageValue, PlayerSettings::LanguageName());
    put(textSizeValue, PlayerSettings::LargeText() ? LargeText : NormalText);
    put(reducedMotionValue, onOff(PlayerSettings::ReducedMotion()));
    put(leftHandedValue, onOff(PlayerSettings::LeftHanded()));
}

}  // namespace game
