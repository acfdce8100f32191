/*
 * Runs a repeating offer that puts a random kind from `canUse` on the usable spot nearest to the
 * player. The schedule starts either from Start, by way of the saved unlock flag, or from
 * UnlockAdsArea, and `scheduled_` keeps it single. An offer takes its kind out of `canUse`, and
 * CanUseAddKey puts it back, so the list decides what can be offered next.
 */
#include "game/ads/AdsAreaController.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "game/ads/AdsLinks.h"
#include "game/ads/BoostArea.h"
#include "game/state/Prefs.h"

namespace game {

void AdsAreaController::Describe(engine::Describer& d) {
    d.State("canUse", canUse)
        .State("unlocked", unlocked)("boostArea", boostArea)("minDistance", minDistance)("minNum", minNum);
}

void AdsAreaController::Awake() {
    instance.Reset(this);
    Presence<IBoostPads>::Set(this);
}

void AdsAreaController::OnDestroy() {
    Presence<IBoostPads>::Clear(this);
    // Only cleared while it still points here, so a controller that registered later keeps its
    // place.
    if (instance.get() == this) instance.Reset();
}

void AdsAreaController::Start() { Invoke("InitAdsAre", kInitDelay, [this] { InitAdsAre(); }); }

void AdsAreaController::InitAdsAre() {
    // Written before the flag is read below, so any restaurant but the first finds it set and
    // starts its offers at once.
    if (ads_links::CurrentLevel() != 1) Prefs::SetAdsAreaUnlocked(1);
    unlocked = Prefs::AdsAreaUnlocked();
    if (unlocked == 1) OpenAdsArea(kFirstOfferDelay);
}

void AdsAreaController::OpenAdsArea(float startTime) {
    // A second schedule would double the offers.
    if (scheduled_) return;
    scheduled_ = true;
    InvokeRepeating("AdsItemPlay", startTime, kOfferPeriod, [this] { AdsItemPlay(); });
}

void AdsAreaController::UnlockAdsArea() {
    // When a schedule already runs, this changes nothing and the next pad keeps its time; the flag
    // is saved all the same.
    OpenAdsArea(0.f);
    Prefs::SetAdsAreaUnlocked(1);
    unlocked = 1;
}

void AdsAreaController::AdsItemPlay() {
    if (canUse.empty()) return;
    engine::GameObject* player = ads_links::PlayerObject();
    if (!player) return;
    const engine::Vector3 p = player->transform()->position();
    // Serves as the first bound to beat, so a spot that far away or further is not chosen. With
    // distances 7, 4 and 4 the second spot wins.
    minDistance = kNoSpot;
    bool found = false;
    for (size_t i = 0; i < boostArea.size(); ++i) {
        BoostArea* spot = boostArea[i].get();
        if (!spot || spot->isActive || CoversAPad(*spot)) continue;
        float d = engine::Distance(spot->transform()->position(), p);
        if (minDistance > d) {  // ties keep the earlier spot
            minDistance = d;
            minNum = static_cast<int>(i);
            found = true;
        }
    }
    // Every spot busy or on a pad: two pads on one spot would free each other's spot; wait
    // instead.
    if (!found) return;
    const AdAreaType kind = canUse[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(canUse.size())))];
    boostArea[static_cast<size_t>(minNum)]->CreateItem(kind);
    canUse.erase(std::find(canUse.begin(), canUse.end(), kind));
}

bool AdsAreaController::CoversAPad(const BoostArea& spot) const {
    // The pads are collected anew at each call, because which of them are shown can change between
    // offers. One overlapping pair of boxes is enough to rule the spot out.
    const std::vector<engine::Bounds> pads = ads_links::FloorPads(world());
    for (const engine::Bounds& mine : spot.Footprint())
        for (const engine::Bounds& pad : pads)
            if (ads_links::OverlapOnFloor(mine, pad)) return true;
    return false;
}

void AdsAreaController::CanUseAddKey(AdAreaType kind) {
    if (std::find(canUse.begin(), canUse.end(), kind) != canUse.end()) return;
    canUse.push_back(kind);
}

}  // namespace game
