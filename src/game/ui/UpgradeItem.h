#pragma once
// One row of an upgrade panel: the level dots, the three buttons that sell the next level,
// the line that says why the coin button is greyed and the arrow that flashes after a
// purchase.
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

struct UpgradeItem {
    engine::Ref<engine::Transform> levelPoint;      // its first N children are the dots of levels 1..N
    engine::Ref<engine::GameObject> adsButton;      // next level for a rewarded advertisement
    engine::Ref<engine::GameObject> moneyButton;    // next level for coins, or for free
    engine::Ref<engine::GameObject> forceAdsButton; // alone, when the level is for advertisement only
    engine::Ref<engine::Text> moneyText;            // the price on moneyButton
    engine::Ref<engine::GameObject> arrowUp;        // shown for half a second after a purchase
    engine::Ref<engine::Text> reasonText;           // why moneyButton is greyed; empty when it is not

    void Describe(engine::Describer& d) {
        d("levelPoint", levelPoint)("adsButton", adsButton)("moneyButton", moneyButton)(
            "forceAdsButton", forceAdsButton)("moneyText", moneyText)("arrowUp", arrowUp)("reasonText", reasonText);
    }
};

}  // namespace game
