#include "game/registry/GameComponents.h"

#include "game/common/RegisterCommon.h"
#include "game/state/RegisterState.h"
#include "game/stations/RegisterStations.h"
#include "game/ui/RegisterGameUi.h"

namespace game {

void RegisterGameComponents() {
    RegisterStateComponents();
    RegisterCommonComponents();
    RegisterStationsComponents();
    RegisterGameUiComponents();
}

}  // namespace game
