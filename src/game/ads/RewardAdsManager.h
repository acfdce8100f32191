#pragma once
// The timed boosts of the pads: shoes (every step 1.8 times longer) and gloves (1.8 times
// the carrying limit), with the HUD's badge and the player dressed for them
// (PlayerSkinManager). The HUD ends them when its badge runs out.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/ui/UiLinks.h"

namespace game {

class CarryItemCtrl;

class RewardAdsManager : public engine::Component, public IRewardBoosts {
public:
    inline static engine::Ref<RewardAdsManager> instance;

    engine::Ref<CarryItemCtrl> player;  // the player's carry stack

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    void OnRewardPlayerMoveSpeed() override;
    void OffRewardPlayerMoveSpeed() override;
    void OnRewardPlayerCapacity() override;
    void OffRewardPlayerCapacity() override;

private:
    // The player's carry stack: the field, else the one on the object tagged "Player"
    // (which is kept in the field). Both ends of the capacity boost use this.
    CarryItemCtrl* PlayerCarry();
};

class PlayerSkinManager : public engine::Component {
public:
    inline static engine::Ref<PlayerSkinManager> instance;

    engine::Ref<engine::GameObject> rewardAdsGlove;
    engine::Ref<engine::GameObject> rewardAdsShoes;

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    void OnGlove();
    void OffGlove();
    void OnShoes();
    void OffShoes();

private:
    // Skin objects placed beside the player in the scene are put on its model.
    void Dress(const engine::Ref<engine::GameObject>& part);
};

}  // namespace game
