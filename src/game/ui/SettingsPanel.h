#pragma once
// The settings panel, opened by the HUD's gear button: sound effects, music and vibration
// (the same switches and preference keys as the HUD's own toggles), the language, the text
// size, reduced motion and the left-handed layout. Like the other panels it lies on a dimmer
// over the whole screen, which takes every touch beneath it, and the player stands still
// while it is open. Each row is a button whose value label says the state in words, so no
// choice is told by colour alone.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class AudioManager;

class SettingsPanel : public engine::Component {
public:
    inline static engine::Ref<SettingsPanel> instance;

    engine::Ref<engine::Button> openButton;  // the HUD's gear (the HUD points the panel at it)
    engine::Ref<engine::GameObject> settingsMenu;  // the dimmer and its window, hidden until opened
    engine::Ref<engine::Button> closeButton;

    engine::Ref<engine::Button> soundButton;
    engine::Ref<engine::Text> soundValue;
    engine::Ref<engine::Button> musicButton;
    engine::Ref<engine::Text> musicValue;
    engine::Ref<engine::Button> hapticButton;
    engine::Ref<engine::Text> hapticValue;
    engine::Ref<engine::Button> languageButton;
    engine::Ref<engine::Text> languageValue;
    engine::Ref<engine::Button> textSizeButton;
    engine::Ref<engine::Text> textSizeValue;
    engine::Ref<engine::Button> reducedMotionButton;
    engine::Ref<engine::Text> reducedMotionValue;
    engine::Ref<engine::Button> leftHandedButton;
    engine::Ref<engine::Text> leftHandedValue;

    static constexpr const char* OnText = "ON";
    static constexpr const char* OffText = "OFF";
    static constexpr const char* NormalText = "NORMAL";
    static constexpr const char* LargeText = "LARGE";

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    void OpenSettings();
    void CloseSettings();
    bool IsOpen() const;

    // One row each: the click, the switch, the labels.
    void SoundChange();
    void MusicChange();
    void HapticChange();
    void LanguageChange();
    void TextSizeChange();
    void ReducedMotionChange();
    void LeftHandedChange();

    // Every value label from the stored choices.
    void ShowValues();

private:
    void Click();
    void FlipSwitch(void (AudioManager::*flip)(), int (*stored)(), void (*store)(int));
    // The HUD's own music and vibration toggles follow what the panel switched.
    void RefreshHud();
    static void HoldPlayer(bool hold);
};

}  // namespace game
