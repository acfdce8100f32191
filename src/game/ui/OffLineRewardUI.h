#pragma once
// The offline-earnings popup: the money a restaurant earned while the player was away,
// paid with "Claim" or doubled by watching a rewarded video. The HUD opens it (Init) a
// moment after a restaurant starts when more than a minute was collected; the claim button
// appears 2 s later, so that the video is the first thing the player sees.
//
// Paying is one write of the save file (money added, collected time cleared together).
// While a video runs both buttons are inactive; its reward pays only if the offer is still
// open, so "watch, then Claim" cannot pay twice. A full-screen video stops the game's clock
// while it shows: once the clock runs again and no reward came, the video was closed early
// (or never shown) and the buttons work again.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UiLinks.h"

namespace game {

class OffLineRewardUI : public engine::Component, public IOffLineRewardUI {
public:
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Button> adsButton;    // double money for a video
    engine::Ref<engine::Button> claimButton;  // take the money
    int money = 0;                            // the amount on offer, fixed when the popup opens

    static constexpr float kClaimButtonDelay = 2.f;
    static constexpr int kAdsFactor = 2;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    // Fixes the offer of the current restaurant, wires the buttons and shows the popup with
    // the claim button following 2 s later.
    void Init() override;
    void OnRewardUI();     // shows the popup
    void OnClaimButton();  // shows the claim button
    // The two button actions.
    void Claim();
    void DoubleMoney();

    bool IsOfferOpen() const { return open_; }
    bool IsRewardPending() const { return pending_; }

    // Below 1000 the plain number; else thousands with at most two decimals, ties to even,
    // and "K": 1500 -> "1.5K", 1234 -> "1.23K", 1235 -> "1.24K".
    static std::string FormatMoneyNumber(int v);

private:
    void Pay(int amount);
    void SetButtonsUsable(bool usable);
    bool open_ = false;
    bool pending_ = false;
    int pendingSince_ = 0;  // frame of the video request
};

}  // namespace game
