/*
 * Draws the rows of an upgrade panel and sells their levels, leaving the rows themselves and what
 * they sell to the subclass. Awake wires the buttons to purchases that the subclass supplies by
 * row index, and CoinPurchase and AdsPurchase are the shared ways to carry one out. A successful
 * purchase by either way runs a level-up method, flashes the row's arrow and calls RefreshUI. The
 * panel keeps no copy of levels or money: both are read from GameManager when needed.
 */
#include "game/ui/UpgradePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/common/Settings.h"
#include "game/state/GameManager.h"
#include "game/ui/UiLinks.h"
#include "game/state/PlayerAndStaffLevelManager.h"
#include "sdk/ads/RewardedAds.h"

namespace game {

namespace {

// A reference left unset gives null here, so the wiring skips a button that the row does not have.
engine::Button* ButtonOn(const engine::Ref<engine::GameObject>& go) {
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

}  // namespace

void UpgradePanel::DescribeLooks(engine::Describer& d) {
    d("adsMax", adsMax)("levelMax", levelMax)("ableMoneyBg", ableMoneyBg)("disableMoneyBg", disableMoneyBg)(
        "freeBg", freeBg)("levelPoint0", levelPoint0)("levelPoint1", levelPoint1)("guideEffect", guideEffect)(
        "closeButton", closeButton);
}

void UpgradePanel::Awake() {
    std::vector<UpgradeItem*> rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The index ties a button to its purchase, so Rows() and both PurchaseOf methods must
        // number the rows alike. The two ad buttons share one purchase because ChangeLevelUI shows
        // only one of them at a time.
        if (engine::Button* b = ButtonOn(rows[i]->moneyButton)) b->onClick.AddListener(this, CoinPurchaseOf(i));
        if (engine::Button* b = ButtonOn(rows[i]->adsButton)) b->onClick.AddListener(this, AdsPurchaseOf(i));
        if (engine::Button* b = ButtonOn(rows[i]->forceAdsButton)) b->onClick.AddListener(this, AdsPurchaseOf(i));
    }
    if (closeButton) closeButton->onClick.AddListener(this, [this] { CloseUI(); });
}

void UpgradePanel::OnDisable() {
    // An arrow's routine stops with the panel; it must not stay up for the next visit.
    for (UpgradeItem* row : Rows()) Show(row->arrowUp, false);
}

void UpgradePanel::CloseUI() {
    if (auto* player = Presence<IPlayerHold>::Get()) player->SetCanMove(true);
    gameObject()->SetActive(false);
}

int UpgradePanel::CostAt(const std::vector<int>& list, int level) {
    // The entry at level L is the price of going from L to L + 1. With three entries, level 2
    // reads the last one and level 3 already gives kMaxCost.
    if (level < 0 || level >= static_cast<int>(list.size())) return kMaxCost;
    return list[static_cast<size_t>(level)];
}

void UpgradePanel::SetImage(engine::GameObject* target, const engine::Image* swatch) {
    if (!target || !swatch) return;
    engine::Image* image = target->GetComponent<engine::Image>();
    if (!image) return;
    image->sprite = swatch->sprite;
    image->color = swatch->color;
}

// Dots are only filled here, never emptied, so the unfilled look has to come from the scene. At
// level 2 the dots 0 and 1 are filled; a level above the number of dots fills them all.
void UpgradePanel::DrawLevel(UpgradeItem& row, int level) {
    if (!row.levelPoint) return;
    const auto& dots = row.levelPoint->children();
    for (int i = 0; i < level && i < static_cast<int>(dots.size()); ++i)
        SetImage(dots[static_cast<size_t>(i)]->gameObject(), levelPoint1.get());
}

void UpgradePanel::ChangeLevelUI(UpgradeItem& row, int cost) {
    if (cost == kAdsOnly) {
        Show(row.forceAdsButton, true);
        Show(row.adsButton, false);
        Show(row.moneyButton, false);
        return;
    }
    // An earlier draw may have left the row in its ad-only form, so the visibility of all three
    // buttons is set again: a row can be ad-only at level 1 and cost coins at level 2.
    Show(row.forceAdsButton, false);
    Show(row.adsButton, true);
    Show(row.moneyButton, true);
    std::string price;
    const char* reason = "";
    if (cost == kFree) {
        SetImage(row.moneyButton.get(), freeBg.get());
    } else if (cost == kMaxCost) {
        SetImage(row.adsButton.get(), adsMax.get());
        SetImage(row.moneyButton.get(), levelMax.get());
        reason = kMaxReason;
    } else {
        price = Settings::ChangeMoneyTxt(static_cast<float>(cost), 1);
        // Without a GameManager the player counts as having no coins, so a positive price is drawn
        // greyed. Holding exactly the price is enough: 300 coins buy a level that costs 300.
        int held = GameManager::instance ? GameManager::instance->playerMoney : 0;
        bool tooFew = held < cost;
        SetImage(row.moneyButton.get(), tooFew ? disableMoneyBg.get() : ableMoneyBg.get());
        if (tooFew) reason = kNotEnoughMoney;
    }
    if (row.moneyText) row.moneyText->text = price;
    if (row.reasonText) row.reasonText->text = reason;
}

void UpgradePanel::Grey(UpgradeItem& row, const char* reason) {
    SetImage(row.moneyButton.get(), disableMoneyBg.get());
    if (row.reasonText) row.reasonText->text = reason;
}

// The member pointers let one routine serve every row: `level` picks the counter in GameManager,
// `list` its prices and `up` the method that raises it. A free entry passes the checks below as a
// price of 0.
void UpgradePanel::CoinPurchase(UpgradeItem& row, LevelField level, PriceList list, LevelUp up, bool allowed) {
    GameManager* gm = GameManager::instance.get();
    PlayerAndStaffLevelManager* levels = PlayerAndStaffLevelManager::instance.get();
    if (!gm || !levels || !allowed) return;
    int current = gm->*level;
    if (current >= kTopLevel) return;
    int cost = CostAt(levels->*list, current);
    // An ad-only entry is not sold for -1 coins, nor a level shown as the maximum.
    if (cost < 0 || cost == kMaxCost || gm->playerMoney < cost) return;
    // The price and the new level reach the save file in one write: the level-up saves,
    // so the money is only lowered here. Should the level not rise after all, the price
    // goes back before anything is written.
    gm->DeductMoney(cost);
    (levels->*up)();
    // An unchanged counter is the only sign that the level-up did nothing. The negative amount
    // then gives the coins back, and no arrow is shown.
    if (gm->*level == current) {
        gm->DeductMoney(-cost);
        return;
    }
    LevelUpArrow(row);
    RefreshUI();
}

void UpgradePanel::AdsPurchase(UpgradeItem& row, LevelField level, LevelUp up, bool allowed) {
    GameManager* gm = GameManager::instance.get();
    sdk::IRewardedAds* ads = sdk::IRewardedAds::Get();
    if (!gm || !ads || !allowed || gm->*level >= kTopLevel) return;
    engine::Ref<UpgradePanel> self(this);
    UpgradeItem* rowPtr = &row;  // a field of this panel: alive while the panel is
    ads->ShowRewardAds(sdk::RewardType::Upgrade, [self, rowPtr, up] {
        // The advertisement can outlast the panel. This check must come before any use of rowPtr,
        // which points into the panel and would dangle without it.
        UpgradePanel* panel = self.get();
        if (!panel) return;
        if (PlayerAndStaffLevelManager* levels = PlayerAndStaffLevelManager::instance.get()) (levels->*up)();
        panel->LevelUpArrow(*rowPtr);
        panel->RefreshUI();
    });
}

void UpgradePanel::LevelUpArrow(UpgradeItem& row) {
    if (!row.arrowUp) return;
    // The panel may have been closed by the time the reward arrives. Raising the arrow then would
    // leave it up with no running routine to hide it.
    if (isActiveAndEnabled()) StartCoroutine(ArrowUp(row.arrowUp));
}

engine::Routine UpgradePanel::ArrowUp(engine::Ref<engine::GameObject> arrow) {
    if (arrow) arrow->SetActive(true);
    co_await engine::Wait(kArrowTime);
    // The first routine to end hides the arrow, even when a later purchase started another.
    if (arrow) arrow->SetActive(false);
}

}  // namespace game
