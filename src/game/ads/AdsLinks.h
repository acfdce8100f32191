#pragma once
// What the ads folder needs from the rest of the game, in one place: the restaurant
// number, the HUD's boost panels, the player's movement and its carry stack. Every lookup
// may come back empty (a scene without that piece); callers skip the step then.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/PlayerController.h"
#include "game/state/GameManager.h"
#include "game/ui/UIManager.h"

namespace game::ads_links {

// The restaurant being played (1 without a game manager).
inline int CurrentLevel() {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->currentLevel : 1;
}

inline UIManager* Hud() { return UIManager::instance.get(); }

inline PlayerController* Player() { return PlayerController::instance.get(); }

// The object tagged "Player".
inline engine::GameObject* PlayerObject() {
    engine::World* w = engine::World::Current();
    return w ? w->FindWithTag(Tags::Player) : nullptr;
}

// The carry stack on the object tagged "Player".
inline CarryItemCtrl* PlayerCarry() {
    engine::GameObject* go = PlayerObject();
    return go ? go->GetComponent<CarryItemCtrl>() : nullptr;
}

}  // namespace game::ads_links
