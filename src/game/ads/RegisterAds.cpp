/*
 * Connects the scene names of the ads and boot components to their C++ types, so that the
 * component registry knows them by name.
 */
#include "game/ads/RegisterAds.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ads/AdsAreaController.h"
#include "game/ads/AdsDebugButton.h"
#include "game/ads/Banner.h"
#include "game/ads/BoostArea.h"
#include "game/ads/CountDownManger.h"
#include "game/ads/DebugManager.h"
#include "game/ads/GameInit.h"
#include "game/ads/LoadingProgress.h"
#include "game/ads/MAXAdsManager.h"
#include "game/ads/RewardAdsManager.h"
#include "game/ads/RewardButtons.h"
#include "game/ads/RuvoGAManager.h"

namespace game {

// Each string is the key for its type, so renaming a class must leave the string as it is, or
// scenes using the old name no longer match. BaseAdsManager is registered beside MAXAdsManager,
// which derives from it. A new component in this folder needs its own line here.
void RegisterAdsComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<GameInit>("GameInit");
    r.Register<LoadingProgress>("LoadingProgress");
    r.Register<BaseAdsManager>("BaseAdsManager");
    r.Register<MAXAdsManager>("MAXAdsManager");
    r.Register<CountDownManger>("CountDownManger");
    r.Register<RewardReady>("RewardReady");
    r.Register<RewardedAdsButtonSelfCheck>("RewardedAdsButtonSelfCheck");
    r.Register<Banner>("Banner");
    r.Register<AdsAreaController>("AdsAreaController");
    r.Register<BoostArea>("BoostArea");
    r.Register<AdArea>("AdArea");
    r.Register<RewardAdsManager>("RewardAdsManager");
    r.Register<PlayerSkinManager>("PlayerSkinManager");
    r.Register<DebugManager>("DebugManager");
    r.Register<AdsDebugButton>("AdsDebugButton");
    r.Register<RuvoGAManager>("RuvoGAManager");
}

}  // namespace game
