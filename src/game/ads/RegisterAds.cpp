#include "game/ads/RegisterAds.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ads/GameInit.h"
#include "game/ads/LoadingProgress.h"

namespace game {

void RegisterAdsComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<GameInit>("GameInit");
    r.Register<LoadingProgress>("LoadingProgress");
}

}  // namespace game
