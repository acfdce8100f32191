/*
 * Switches the speed and capacity boosts by passing each change to the player's skin, the HUD and
 * the player's own flags. Partners are looked up at each call and skipped when absent, so a scene
 * without a HUD or skin still gets the boost. No time is kept here: a boost lasts until its Off
 * method is called. The Off methods leave the HUD alone.
 */
#include "game/ads/RewardAdsManager.h"

#include "engine/core/Transform.h"
#include "game/ads/AdsLinks.h"

namespace game {

void RewardAdsManager::Describe(engine::Describer& d) { d("player", player); }

void RewardAdsManager::Awake() {
    instance.Reset(this);
    Presence<IRewardBoosts>::Set(this);
}

void RewardAdsManager::OnDestroy() {
    Presence<IRewardBoosts>::Clear(this);
    // Cleared only while it still points here, so destroying an old manager does not wipe out a
    // newer one.
    if (instance.get() == this) instance.Reset();
}

CarryItemCtrl* RewardAdsManager::PlayerCarry() {
    if (!player) player.Reset(ads_links::PlayerCarry());
    return player.get();
}

void RewardAdsManager::OnRewardPlayerMoveSpeed() {
    if (PlayerSkinManager* skin = PlayerSkinManager::instance.get()) skin->OnShoes();
    if (UIManager* hud = ads_links::Hud()) hud->OnRewardPlayerMoveSpeed();
    if (PlayerController* p = ads_links::Player()) p->isRewardMoveSpeed = true;
}

void RewardAdsManager::OffRewardPlayerMoveSpeed() {
    if (PlayerController* p = ads_links::Player()) p->isRewardMoveSpeed = false;
    if (PlayerSkinManager* skin = PlayerSkinManager::instance.get()) skin->OffShoes();
}

void RewardAdsManager::OnRewardPlayerCapacity() {
    if (PlayerSkinManager* skin = PlayerSkinManager::instance.get()) skin->OnGlove();
    if (UIManager* hud = ads_links::Hud()) hud->OnRewardPlayerCapacity();
    if (CarryItemCtrl* carry = PlayerCarry()) {
        // The flag changes before UpdateMax, both here and when the boost ends, so that the limit
        // is refreshed with the new state in place.
        carry->isRewardCaPlayerCapacity = true;
        carry->UpdateMax();
    }
}

void RewardAdsManager::OffRewardPlayerCapacity() {
    if (PlayerSkinManager* skin = PlayerSkinManager::instance.get()) skin->OffGlove();
    if (CarryItemCtrl* carry = PlayerCarry()) {
        carry->isRewardCaPlayerCapacity = false;
        carry->UpdateMax();
    }
}

void PlayerSkinManager::Describe(engine::Describer& d) { d("rewardAdsGlove", rewardAdsGlove)("rewardAdsShoes", rewardAdsShoes); }

void PlayerSkinManager::Awake() {
    instance.Reset(this);
    // Both parts are moved onto the model first and then hidden until a boost shows them.
    Dress(rewardAdsGlove);
    Dress(rewardAdsShoes);
    if (rewardAdsGlove) rewardAdsGlove->SetActive(false);
    if (rewardAdsShoes) rewardAdsShoes->SetActive(false);
}

void PlayerSkinManager::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

void PlayerSkinManager::Dress(const engine::Ref<engine::GameObject>& part) {
    engine::GameObject* body = ads_links::PlayerObject();
    if (!part || !body) return;
    engine::Transform* t = part->transform();
    // Climbs through all ancestors, so a part hanging deeper in the model, such as under a hand,
    // is left where it is.
    for (engine::Transform* p = t->parent(); p; p = p->parent())
        if (p == body->transform()) return;  // already on the model
    // Its place in the scene file is its place on the model.
    t->SetParent(body->transform(), false);
}

void PlayerSkinManager::OnGlove() {
    if (rewardAdsGlove) rewardAdsGlove->SetActive(true);
}
void PlayerSkinManager::OffGlove() {
    if (rewardAdsGlove) rewardAdsGlove->SetActive(false);
}
void PlayerSkinManager::OnShoes() {
    if (rewardAdsShoes) rewardAdsShoes->SetActive(true);
}
void PlayerSkinManager::OffShoes() {
    if (rewardAdsShoes) rewardAdsShoes->SetActive(false);
}

}  // namespace game
