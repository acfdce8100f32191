/*
 * Hands the button to the debug panel at start, or hides its own object when button, panel or
 * permission is lacking.
 */
#include "game/ads/AdsDebugButton.h"

#include "engine/core/GameObject.h"
#include "game/ads/DebugManager.h"

namespace game {

void AdsDebugButton::Start() {
    engine::Button* b = button ? button.get() : GetComponent<engine::Button>();
    DebugManager* panel = DebugManager::instance.get();
    if (!b || !panel || !DebugManager::ButtonAllowed()) {
        gameObject()->SetActive(false);
        return;
    }
    panel->SetButton(b);
}

}  // namespace game
