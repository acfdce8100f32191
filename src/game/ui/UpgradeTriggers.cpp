/*
 * Enter and exit events of both pads meet in SetPanel, which ignores everything but the player and
 * then shows or hides the panel that the subclass returns.
 */
#include "game/ui/UpgradeTriggers.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"

namespace game {

void UpgradePad::OnTriggerEnter(engine::Collider& other) { SetPanel(other, true); }

void UpgradePad::OnTriggerExit(engine::Collider& other) { SetPanel(other, false); }

void UpgradePad::SetPanel(engine::Collider& other, bool show) {
    if (!other.gameObject()->CompareTag(Tags::Player)) return;
    UpgradePanel* panel = Panel();
    if (!panel) return;
    panel->gameObject()->SetActive(show);
    panel->RefreshUI();
}

void PlayerUpgradeTrigger::OnDestroy() {
    // A newer pad may have taken over Instance in its Awake; the comparison keeps this one from
    // clearing it.
    if (Instance.get() == this) Instance.Reset();
}

void StaffUpgradeTrigger::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
}

}  // namespace game
