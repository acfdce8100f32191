/*
 * Offers the money earned while away, and pays it once, either as it is or doubled after a video.
 * Init fixes the amount and opens the offer; Claim and the video's callback both end in Pay, which
 * closes it. `open_` says that the offer can still be paid, `pending_` that a video was requested
 * and has not been settled. Update withdraws `pending_` when the video brings no reward, which
 * makes both buttons usable again.
 */
#include "game/ui/OffLineRewardUI.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/state/GameManager.h"
#include "sdk/ads/RewardedAds.h"

namespace game {

void OffLineRewardUI::Describe(engine::Describer& d) {
    d("moneyText", moneyText)("adsButton", adsButton)("claimButton", claimButton).State("money", money);
}

void OffLineRewardUI::Awake() { Presence<IOffLineRewardUI>::Set(this); }

void OffLineRewardUI::OnDestroy() { Presence<IOffLineRewardUI>::Clear(this); }

std::string OffLineRewardUI::FormatMoneyNumber(int v) {
    if (v < 1000) return std::to_string(v);
    // Thousands in double precision, rounded to hundredths with ties to the even one. The
    // rounding works on the double value, not on the exact decimal: 1015 is 1.01499... and
    // gives 1.01K, 1245 is 124.50000000000001 hundredths and gives 1.25K.
    const double hundredths = std::nearbyint(static_cast<double>(v) / 1000.0 * 100.0);
    const double thousands = hundredths / 100.0;
    char buf[32];
    // Writes the shortest digits that read back as the same double, so no trailing zeros appear:
    // 1500 becomes "1.5K" and 2000 becomes "2K".
    const auto end = std::to_chars(buf, buf + sizeof buf, thousands).ptr;
    return std::string(buf, end) + "K";
}

void OffLineRewardUI::Init() {
    GameManager* gm = GameManager::instance.get();
    money = gm ? gm->GetOffLineMoney(gm->currentLevel) : 0;
    if (moneyText) moneyText->text = FormatMoneyNumber(money);
    if (adsButton) {
        // Init can run again on the same popup; without the removal one press would run the action
        // once for each opening.
        adsButton->onClick.RemoveAllListeners();
        adsButton->onClick.AddListener(this, [this] { DoubleMoney(); });
    }
    if (claimButton) {
        claimButton->onClick.RemoveAllListeners();
        claimButton->onClick.AddListener(this, [this] { Claim(); });
        claimButton->gameObject()->SetActive(false);
    }
    open_ = true;
    pending_ = false;
    SetButtonsUsable(true);
    OnRewardUI();
    // Scheduled under a name so that Pay can cancel it when the offer closes before the delay is
    // over.
    Invoke("OnClaimButton", kClaimButtonDelay, [this] { OnClaimButton(); });
}

void OffLineRewardUI::OnRewardUI() { gameObject()->SetActive(true); }

void OffLineRewardUI::OnClaimButton() {
    if (claimButton) claimButton->gameObject()->SetActive(true);
}

void OffLineRewardUI::SetButtonsUsable(bool usable) {
    if (adsButton) adsButton->interactable = usable;
    if (claimButton) claimButton->interactable = usable;
}

void OffLineRewardUI::Pay(int amount) {
    // The single gate against paying twice: the first call closes the offer before it touches the
    // money, and a later one returns here.
    if (!open_) return;
    open_ = false;
    pending_ = false;
    if (GameManager* gm = GameManager::instance.get()) gm->ClaimOffLineMoney(gm->currentLevel, amount);
    CancelInvoke("OnClaimButton");
    gameObject()->SetActive(false);
}

void OffLineRewardUI::Claim() {
    if (pending_) return;
    Pay(money);
}

void OffLineRewardUI::DoubleMoney() {
    if (pending_ || !open_) return;
    sdk::IRewardedAds* ads = sdk::IRewardedAds::Get();
    if (!ads) return;
    // Set before the request, because a callback that ran inside the call would have its reset in
    // Pay overwritten if this came after.
    pending_ = true;
    pendingSince_ = world().time.frameCount;
    SetButtonsUsable(false);
    engine::Ref<OffLineRewardUI> self(this);
    ads->ShowRewardAds(sdk::RewardType::DoubleMoney, [self] {
        OffLineRewardUI* ui = self.get();
        // Checks `open_` and not `pending_`, so a reward that arrives after Update has freed the
        // buttons still pays, provided Claim was not used meanwhile.
        if (!ui || !ui->open_) return;  // the offer is gone: nothing to double
        ui->SetButtonsUsable(true);
        // Multiplied in 64 bits and capped at the largest int: 1500000000 doubled is 3000000000,
        // which pays 2147483647.
        long long doubled = static_cast<long long>(ui->money) * kAdsFactor;
        ui->Pay(doubled > 2147483647LL ? 2147483647 : static_cast<int>(doubled));
    });
}

void OffLineRewardUI::Update() {
    if (!pending_) return;
    // The clock stands still while a video covers the game; running again with no reward
    // means the video ended without one.
    if (world().time.timeScale > 0.f && world().time.frameCount > pendingSince_) {
        pending_ = false;
        SetButtonsUsable(true);
    }
}

}  // namespace game
