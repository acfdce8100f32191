#pragma once
// The player's choices from the settings panel beyond the sound switches: the language,
// the text size, reduced motion and the left-handed HUD. Each is a preference of the device
// (game/state/Prefs), read at every start of a game session and handed to the engine's
// UiOptions and Strings, which the drawing and the animated parts of the game follow.
//
// The first launch (no "Language" yet) takes the system's language when we ship it, else
// English, and keeps it: the desktop's is $LANG, a front end with a better source (the
// browser's language) passes it with SetSystemLanguage before the session starts.
#include <string>

namespace game {

struct PlayerSettings {
    // The system's locale as the front end knows it ("pt-BR", "de_DE.UTF-8"); until it is
    // given, $LANG is used.
    static void SetSystemLanguage(const std::string& locale);
    static std::string SystemLanguage();

    // Reads the preferences (picking the language on a first launch) and applies them.
    static void Apply();

    static std::string Language();
    // A shipped language's code; anything else is ignored.
    static void SetLanguage(const std::string& code);
    // The language after the current one in the panel's list, wrapping round.
    static void NextLanguage();
    // The current language's own name ("Deutsch").
    static std::string LanguageName();

    static bool LargeText();
    static void SetLargeText(bool on);
    static bool ReducedMotion();
    static void SetReducedMotion(bool on);
    static bool LeftHanded();
    static void SetLeftHanded(bool on);
};

}  // namespace game
