/*
 * Adds one step to the delivery panel's and/or the HUD's reward level, as the two flags say, then
 * raises both events whichever flags are set.
 */
#include "game/specials/SpecialMoneyUp.h"

#include "engine/events/EventBus.h"
#include "game/ui/DeliveryPanel.h"
#include "game/ui/UIManager.h"

namespace game {

void SpecialMoneyUp::Awake() {
    if (specialCostumerUp)
        if (DeliveryPanel* panel = DeliveryPanel::instance.get()) panel->specialCostumerMoneyLevel += 1;
    if (adsMoneyUp)
        if (UIManager* hud = UIManager::instance.get()) hud->moneyLevel += 1;
    engine::EventBus::Instance().Raise(ShowTextEvent);
    engine::EventBus::Instance().Raise(FlushedMoneyEvent);
}

}  // namespace game
