/*
 * Decides when the bot taps its way out of a finished restaurant and through the map, and finds
 * the button for the offline-earnings offer. Traveller::Tick runs a small cycle: it notes a scene
 * change, lets OnMap act while the map's manager exists, and otherwise taps the HUD's map button
 * once the restaurant is complete. Looks are spaced by game time, and each look makes one tap at
 * most, so a trip is spread over several calls.
 */
#include "bot/autoplay/Errands.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/map/Level.h"
#include "game/map/LevelName.h"
#include "game/map/MapUIManager.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/stations/StageNode.h"
#include "game/ui/OffLineRewardUI.h"
#include "game/ui/SceneChange.h"
#include "game/ui/UIManager.h"

namespace bot {

namespace {
// Game seconds between two looks at whether to travel.
constexpr double kLookPeriod = 1.0;

// Tests from left to right, so a missing or unusable button is never clicked; true means the click
// itself reported success.
bool Tap(engine::Button* b) { return b && b->IsClickable() && b->Click(); }

// The button of the bubble of `icon` that is showing, if it is `name`.
engine::Button* BubbleButton(game::Level& icon, const char* name) {
    if (!icon.chat) return nullptr;
    for (engine::Transform* t : icon.chat->children())
        if (t->gameObject()->name == name && t->gameObject()->activeSelf())
            return t->gameObject()->GetComponentInChildren<engine::Button>();
    return nullptr;
}
}  // namespace

game::OffLineRewardUI* OffLinePopup(engine::World& /*world*/) {
    game::UIManager* hud = game::UIManager::instance.get();
    if (!hud || !hud->offLineRewardUI) return nullptr;
    return hud->offLineRewardUI->GetComponent<game::OffLineRewardUI>();
}

bool ClaimOffLineOffer(engine::World& world) {
    game::OffLineRewardUI* popup = OffLinePopup(world);
    if (!popup || !popup->IsOfferOpen() || !popup->claimButton) return false;
    return Tap(popup->claimButton.get());
}

int ActiveRestaurant(engine::World& world) {
    engine::SceneManager* scenes = world.Find<engine::SceneManager>();
    return scenes ? game::RestaurantNumber(scenes->Active().name) : 0;
}

// Level 1 at every station is enough, upgrades do not count. A scene without stations is not
// complete, otherwise an empty scene would send the bot travelling.
bool RestaurantComplete(engine::World& world) {
    std::vector<game::StageNode*> nodes = world.FindObjectsOfType<game::StageNode>();
    if (nodes.empty()) return false;
    for (game::StageNode* n : nodes)
        if (n->currentLevel < 1) return false;
    return true;
}

// Reading clears the flag, so a second caller would miss the change.
bool Traveller::TakeSceneChange() {
    bool changed = sceneChanged_;
    sceneChanged_ = false;
    return changed;
}

bool Traveller::Tick(engine::World& world) {
    engine::SceneManager* scenes = world.Find<engine::SceneManager>();
    const int id = scenes ? scenes->Active().id : 0;
    if (id != sceneId_) {
        sceneId_ = id;
        sceneChanged_ = true;
        // Zero makes the next look due at once instead of waiting out the period left from the
        // previous scene.
        nextLook_ = 0;
    }
    const double now = world.time.time;
    if (game::MapUIManager::Instance) {
        if (now >= nextLook_) {
            nextLook_ = now + kLookPeriod;
            OnMap(world);
        }
        // Returned between looks too, so the stick rests for as long as the map is up.
        return true;
    }
    const int here = ActiveRestaurant(world);
    // With the default limit of 3, restaurant 2 may lead to the map but restaurant 3 may not; a
    // limit of 1 never passes here. Scenes numbered 0 stop here as well.
    if (here < 1 || here >= lastRestaurant_ || now < nextLook_) return false;
    nextLook_ = now + kLookPeriod;
    // Off to the map once this restaurant is complete and the next one exists, unless the
    // newest restaurant reached is already further on.
    if (!RestaurantComplete(world)) return false;
    // Both scenes are checked before the tap, so the bot does not leave for a restaurant that has
    // no scene.
    if (!game::SceneChange::Exists("Map") || !game::SceneChange::Exists("Game_" + std::to_string(here + 1))) return false;
    game::UIManager* hud = game::UIManager::instance.get();
    if (hud && hud->mapBtn && Tap(hud->mapBtn.get())) {
        ++trips_;
        return true;
    }
    return false;
}

bool Traveller::OnMap(engine::World& /*world*/) {
    game::MapUIManager* map = game::MapUIManager::Instance.get();
    if (!map || map->IsLoading()) return false;
    const game::GameManager* gm = game::GameManager::instance.get();
    // The highest restaurant reached: with 2 here and a limit of 3, the first loop looks for icon
    // 3 and the second for icon 2. Without a manager it is 0.
    const int newest = gm ? gm->levelCount : 0;
    for (auto& ref : map->levelDate) {
        game::Level* icon = ref.get();
        if (!icon) continue;
        // The next restaurant, once the newest one is complete: open it.
        if (icon->levelNum == newest + 1 && icon->levelNum <= lastRestaurant_) {
            // The open panel is tried before the bubble, so one look taps the bubble and a later
            // one the panel's button. If neither shows, the search goes on to the newest
            // restaurant below.
            if (icon->unlockCanve && icon->unlockCanve->activeSelf()) return Tap(icon->lockLevelBtn.get());
            if (engine::Button* b = BubbleButton(*icon, game::Level::OPENANEWSTORE)) return Tap(b);
        }
    }
    // Nothing to open: into the newest restaurant.
    for (auto& ref : map->levelDate) {
        game::Level* icon = ref.get();
        if (!icon || icon->levelNum != newest) continue;
        if (icon->currentCanve && icon->currentCanve->activeSelf()) return Tap(icon->levelBtn.get());
        return Tap(icon->unlockBtn.get());
    }
    // Reached only when no icon carries the newest number; closing the map keeps the bot from
    // staying on it.
    return Tap(map->mapClosedBtn.get());
}

}  // namespace bot
