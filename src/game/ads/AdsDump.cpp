/*
 * Builds the JSON for the ad counters and the running boosts from the live ads manager and HUD.
 * Without a manager the counters come from a default Counts, and without a HUD the boost list is
 * empty, so both keep their shape.
 */
#include "game/ads/AdsDump.h"

#include "game/ads/AdsLinks.h"
#include "game/ads/BaseAdsManager.h"

namespace game {

nlohmann::ordered_json AdsDump() {
    nlohmann::ordered_json j;
    BaseAdsManager* ads = BaseAdsManager::INSTANCE.get();
    BaseAdsManager::Counts c = ads ? ads->counts : BaseAdsManager::Counts{};
    j["shown"] = c.shown;
    j["rewarded"] = c.rewarded;
    j["failed"] = c.failed;
    return j;
}

nlohmann::ordered_json BoostsDump() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    UIManager* hud = ads_links::Hud();
    if (!hud) return list;
    auto add = [&list](const char* kind, const RewardTimeUI& badge) {
        if (!badge.flag) return;
        // A timer that has run just below zero while its flag is still up is reported as 0.
        list.push_back({{"kind", kind}, {"secondsLeft", badge.timer > 0.f ? badge.timer : 0.f}});
    };
    add("Shoes", hud->playerMoveSpeed);
    add("Glove", hud->playerCapacity);
    return list;
}

}  // namespace game
