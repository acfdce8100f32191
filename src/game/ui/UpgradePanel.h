#pragma once
// What the player's and the staff's upgrade panels share: the looks of the buttons, the
// level dots, the price table of a row, the two ways of buying a level and the level-up
// arrow.
//
// A row's entry in its price list (at the current level L) decides what it shows:
//   -1    for an advertisement only: forceAdsButton alone;
//    0    free: adsButton and moneyButton, moneyButton with freeBg and no price;
//   9999  the level is at its maximum: adsButton with adsMax, moneyButton with levelMax;
//   other the price in coins ("1.5K"), moneyButton with ableMoneyBg or, when the player
//         has less, disableMoneyBg.
// A greyed coin button says why on the row's reasonText: kNotEnoughMoney, kHireFirst (the
// staff panel's speed and capacity before the first hire) or kMaxReason at the top level;
// the line is empty otherwise.
//
// The looks are images kept in the scene (usually hidden swatches); a button takes the
// swatch's sprite and colour. Buttons wire themselves when the panel first wakes: money
// buttons to the coin purchase, ad and forced-ad buttons to the advertisement purchase,
// closeButton to CloseUI.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/UpgradeItem.h"

namespace game {

class GameManager;
class PlayerAndStaffLevelManager;

class UpgradePanel : public engine::Component {
public:
    using LevelField = int GameManager::*;
    using PriceList = std::vector<int> PlayerAndStaffLevelManager::*;
    using LevelUp = void (PlayerAndStaffLevelManager::*)();

    static constexpr int kAdsOnly = -1;
    static constexpr int kFree = 0;
    static constexpr int kMaxCost = 9999;
    static constexpr int kTopLevel = 5;
    static constexpr float kArrowTime = 0.5f;
    static constexpr const char* kNotEnoughMoney = "Not enough money";
    static constexpr const char* kHireFirst = "Hire first";
    static constexpr const char* kMaxReason = "Max";

    engine::Ref<engine::Image> adsMax;          // adsButton at the maximum level
    engine::Ref<engine::Image> levelMax;        // moneyButton at the maximum level
    engine::Ref<engine::Image> ableMoneyBg;     // enough coins
    engine::Ref<engine::Image> disableMoneyBg;  // too few coins (staff panel: also before the first hire)
    engine::Ref<engine::Image> freeBg;          // the next level is free
    engine::Ref<engine::Image> levelPoint0;     // an empty dot (the dots start so in the scene)
    engine::Ref<engine::Image> levelPoint1;     // a filled dot
    engine::Ref<engine::GameObject> guideEffect;  // highlight for the beginner
    engine::Ref<engine::Button> closeButton;

    // Redraws the three rows.
    virtual void RefreshUI() = 0;
    // The player may walk again and the panel hides.
    void CloseUI();

    void Awake() override;
    void OnDisable() override;

    // The entry of `list` at `level`; a list too short to have one reads as the maximum
    // (nothing to sell).
    static int CostAt(const std::vector<int>& list, int level);
    // `target`'s image takes the look of `swatch` (sprite and colour).
    static void SetImage(engine::GameObject* target, const engine::Image* swatch);

protected:
    // The three rows in panel order.
    virtual std::vector<UpgradeItem*> Rows() = 0;
    // Each row's purchases, for the button wiring.
    virtual std::function<void()> CoinPurchaseOf(size_t row) = 0;
    virtual std::function<void()> AdsPurchaseOf(size_t row) = 0;

    void DescribeLooks(engine::Describer& d);
    // The first `level` dots of the row filled.
    void DrawLevel(UpgradeItem& row, int level);
    // The row's buttons and price for `cost` (see the table above).
    void ChangeLevelUI(UpgradeItem& row, int cost);
    // The row's coin button greyed, with `reason` on the row.
    void Grey(UpgradeItem& row, const char* reason);
    // Coins for the next level; nothing happens at the top level, for an ad-only or
    // maximum entry, with too few coins, or while `allowed` is false.
    void CoinPurchase(UpgradeItem& row, LevelField level, PriceList list, LevelUp up, bool allowed = true);
    // The next level for a rewarded advertisement (no coins taken).
    void AdsPurchase(UpgradeItem& row, LevelField level, LevelUp up, bool allowed = true);
    void LevelUpArrow(UpgradeItem& row);

private:
    engine::Routine ArrowUp(engine::Ref<engine::GameObject> arrow);
};

}  // namespace game
