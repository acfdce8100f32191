#pragma once
// What the ads folder needs from the rest of the game, in one place: the restaurant
// number, the HUD's boost panels, the player's movement and its carry stack. Every lookup
// may come back empty (a scene without that piece); callers skip the step then.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"
#include "game/dining/SellingAreaController.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/PlayerController.h"
#include "game/state/GameManager.h"
#include "game/stations/Area.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeTriggers.h"
#include "game/workforce/CleanerNode.h"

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

namespace detail {
template <class Pad>
void AddPads(const engine::World& w, std::vector<engine::Bounds>& out) {
    for (Pad* pad : w.FindObjectsOfType<Pad>())
        for (engine::Collider* c : pad->gameObject()->template GetComponents<engine::Collider>())
            if (c->isTrigger) out.push_back(c->bounds());
}
}  // namespace detail

// Where the pads on the floor are now, as their trigger volumes' bounds: the stations' and
// upgrades' pads that are shown, the selling spot and the robot's station.
inline std::vector<engine::Bounds> FloorPads(const engine::World& w) {
    std::vector<engine::Bounds> out;
    detail::AddPads<Area>(w, out);
    detail::AddPads<UpgradePad>(w, out);
    detail::AddPads<SellingAreaController>(w, out);
    detail::AddPads<CleanerTrigger>(w, out);
    return out;
}

// The two boxes cover common floor (touching edges do not count).
inline bool OverlapOnFloor(const engine::Bounds& a, const engine::Bounds& b) {
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().z < b.max().z && b.min().z < a.max().z;
}

}  // namespace game::ads_links
