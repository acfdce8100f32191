/*
 * Builds the interface part of the state dump by reading the live HUD and audio manager, changing
 * nothing in either.
 */
#include "game/ui/UiDump.h"

#include "game/state/Prefs.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIManager.h"

namespace game {

nlohmann::ordered_json HudDump() {
    UIManager* hud = UIManager::instance.get();
    // Becomes a JSON null, which tells a missing HUD from one with empty labels.
    if (!hud) return nullptr;
    nlohmann::ordered_json j;
    j["money"] = hud->MoneyText();
    j["progress"] = hud->ProgressText();
    return j;
}

nlohmann::ordered_json SwitchesDump() {
    nlohmann::ordered_json j;
    // An audio manager that has not started is passed over for the stored preferences.
    if (AudioManager* audio = AudioManager::instance.get(); audio && audio->IsStarted()) {
        j["music"] = audio->musicFlag;
        j["sound"] = audio->soundFlag;
        j["haptic"] = audio->isHaptic;
    } else {
        // The switches are stored inverted: 0 on, 1 off.
        j["music"] = Prefs::Music() == 0;
        j["sound"] = Prefs::Sound() == 0;
        j["haptic"] = Prefs::Haptic() == 0;
    }
    return j;
}

}  // namespace game
