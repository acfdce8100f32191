/*
 * Gathers the registration calls of the game's folders behind one function, which
 * GameSession::Start runs after the engine's own components are registered.
 */
#include "game/registry/GameComponents.h"

#include "game/ads/RegisterAds.h"
#include "game/common/RegisterCommon.h"
#include "game/dining/RegisterDining.h"
#include "game/drivethru/RegisterDriveThru.h"
#include "game/guide/RegisterGuide.h"
#include "game/kitchen/RegisterKitchen.h"
#include "game/map/RegisterMap.h"
#include "game/player/RegisterPlayer.h"
#include "game/specials/RegisterSpecials.h"
#include "game/state/RegisterState.h"
#include "game/stations/RegisterStations.h"
#include "game/ui/RegisterGameUi.h"
#include "game/workforce/RegisterWorkforce.h"

namespace game {

// A new folder of components needs its own call here; otherwise a session started through
// GameSession does not register its types, and scenes cannot refer to them by name.
void RegisterGameComponents() {
    RegisterStateComponents();
    RegisterCommonComponents();
    RegisterAdsComponents();
    RegisterStationsComponents();
    RegisterGameUiComponents();
    RegisterPlayerComponents();
    RegisterKitchenComponents();
    RegisterDiningComponents();
    RegisterWorkforceComponents();
    RegisterGuideComponents();
    RegisterMapComponents();
    RegisterSpecialsComponents();
    RegisterDriveThruComponents();
}

}  // namespace game
