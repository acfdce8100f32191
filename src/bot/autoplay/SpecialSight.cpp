/*
 * Builds the bot's view of a special order by passing a row of checks, each of which returns the
 * default value, with `serving` false, when it fails.
 */
#include "bot/autoplay/SpecialSight.h"

#include "engine/ui/Button.h"
#include "game/specials/OrderGuest.h"
#include "game/specials/SpecialOrderController.h"
#include "game/state/Prefs.h"
#include "game/ui/DeliveryPanel.h"

namespace bot {

SpecialSight SpecialSight::Read() {
    SpecialSight s;
    game::SpecialOrderController* orders = game::SpecialOrderController::Instance.get();
    // The stored level must match the controller's current one, so an order belonging to another
    // restaurant reads as not serving.
    if (!orders || game::Prefs::CanSell() != 1 || game::Prefs::CreatLevel() != orders->CurrentLevel()) return s;
    engine::GameObject* go = orders->specialCostumer.get();
    auto* guest = go ? go->GetComponent<game::OrderGuest>() : nullptr;
    if (!guest || guest->isLeave || !guest->col || !guest->col->enabled()) return s;
    s.serving = true;
    s.delivered = game::SpecialOrderController::DeliveredCount();
    s.customer = guest;
    s.spot = SpotOf(guest->col.get(), guest->transform()->position());
    if (game::DeliveryPanel* panel = game::DeliveryPanel::instance.get())
        if (engine::Button* b = panel->getMoney.get(); b && b->gameObject()->activeInHierarchy()) s.collect = b;
    return s;
}

}  // namespace bot
