/*
 * Connects the stored preferences with the live options of the engine. Apply carries them over at
 * the start of a session; after that each setter writes both sides, the preference for the next
 * session and the option for immediate effect. The getters read the live side, so they give
 * meaningful answers only once Apply has run.
 */
#include "game/ui/PlayerSettings.h"

#include <cstdlib>
#include <optional>

#include "engine/log/Log.h"
#include "engine/ui/Strings.h"
#include "engine/ui/UiOptions.h"
#include "game/state/Prefs.h"

namespace game {

namespace {

// Optional, so that "not given" differs from an empty locale: one that was given, even an empty
// one, takes precedence over $LANG. The local static is created on first use.
std::optional<std::string>& GivenLocale() {
    static std::optional<std::string> locale;
    return locale;
}

void UseLanguage(const std::string& code) {
    std::string error;
    if (!engine::Strings::Use(code, &error))
        engine::Log::ProgramError("Strings of language " + code + " could not be read (" + error + "); showing English");
}

}  // namespace

void PlayerSettings::SetSystemLanguage(const std::string& locale) { GivenLocale() = locale; }

std::string PlayerSettings::SystemLanguage() {
    if (GivenLocale()) return *GivenLocale();
    const char* lang = std::getenv("LANG");
    return lang ? lang : "";
}

void PlayerSettings::Apply() {
    std::string code = Prefs::Language();
    // Catches a missing choice as well as a stored code that is no longer shipped. The replacement
    // is stored, so a later change of the system's language does not alter it.
    if (!engine::Strings::IsShipped(code)) {
        code = engine::Strings::MatchLocale(SystemLanguage());
        if (code.empty()) code = "en";
        Prefs::SetLanguage(code);
    }
    UseLanguage(code);
    engine::UiOptions::textScale = Prefs::TextSize() != 0 ? engine::UiOptions::kLargeTextScale : 1.f;
    engine::UiOptions::reducedMotion = Prefs::ReducedMotion() != 0;
    engine::UiOptions::leftHanded = Prefs::LeftHanded() != 0;
}

std::string PlayerSettings::Language() { return engine::Strings::Current(); }

void PlayerSettings::SetLanguage(const std::string& code) {
    if (!engine::Strings::IsShipped(code)) return;
    Prefs::SetLanguage(code);
    UseLanguage(code);
}

void PlayerSettings::NextLanguage() {
    const auto& list = engine::Strings::Languages();
    size_t i = 0;
    while (i < list.size() && Language() != list[i].code) ++i;
    // The remainder wraps the last entry round to the first: with three languages, index 2 leads
    // to 3 % 3 = 0.
    SetLanguage(list[(i + 1) % list.size()].code);
}

std::string PlayerSettings::LanguageName() {
    for (const engine::Language& l : engine::Strings::Languages())
        if (Language() == l.code) return l.name;
    return "English";
}

bool PlayerSettings::LargeText() { return engine::UiOptions::textScale > 1.f; }
void PlayerSettings::SetLargeText(bool on) {
    Prefs::SetTextSize(on ? 1 : 0);
    engine::UiOptions::textScale = on ? engine::UiOptions::kLargeTextScale : 1.f;
}

bool PlayerSettings::ReducedMotion() { return engine::UiOptions::reducedMotion; }
void PlayerSettings::SetReducedMotion(bool on) {
    Prefs::SetReducedMotion(on ? 1 : 0);
    engine::UiOptions::reducedMotion = on;
}

bool PlayerSettings::LeftHanded() { return engine::UiOptions::leftHanded; }
void PlayerSettings::SetLeftHanded(bool on) {
    Prefs::SetLeftHanded(on ? 1 : 0);
    engine::UiOptions::leftHanded = on;
}

}  // namespace game
