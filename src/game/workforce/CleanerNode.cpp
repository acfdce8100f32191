/*
 * Publishes the station through Presence, reveals it together with its HUD button, and lets the
 * trigger ask the HUD for the robot menu.
 */
#include "game/workforce/CleanerNode.h"

#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"
#include "game/ui/UIManager.h"

namespace game {

void CleanerNode::Awake() {
    instance = this;
    Presence<IRobotStation>::Set(this);
}

void CleanerNode::OnDestroy() {
    if (instance.get() == this) instance.Reset();
    Presence<IRobotStation>::Clear(this);
}

void CleanerNode::Unlock() {
    if (child) child->SetActive(true);
    if (UIManager* hud = UIManager::instance) hud->UnlockUnlockButton();
}

void CleanerTrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(Tags::Player)) canTrigger = true;
}

void CleanerTrigger::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag(Tags::Player) || !canTrigger) return;
    // Tested on every stay, not on entry, since the player usually arrives with the joystick
    // tilted. Walking across without stopping leaves canTrigger set and opens nothing.
    if (engine::Joystick::Direction() != engine::Vector2(0.f, 0.f)) return;
    canTrigger = false;
    if (UIManager* hud = UIManager::instance) hud->OpenCleanRobotMenu();
}

}  // namespace game
