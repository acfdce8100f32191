#include "bot/autoplay/Errands.h"

#include "engine/core/GameObject.h"
#include "game/ui/OffLineRewardUI.h"
#include "game/ui/UIManager.h"

namespace bot {

game::OffLineRewardUI* OffLinePopup(engine::World& /*world*/) {
    game::UIManager* hud = game::UIManager::instance.get();
    if (!hud || !hud->offLineRewardUI) return nullptr;
    return hud->offLineRewardUI->GetComponent<game::OffLineRewardUI>();
}

bool ClaimOffLineOffer(engine::World& world) {
    game::OffLineRewardUI* popup = OffLinePopup(world);
    if (!popup || !popup->IsOfferOpen() || !popup->claimButton) return false;
    if (!popup->claimButton->IsClickable()) return false;
    return popup->claimButton->Click();
}

}  // namespace bot
