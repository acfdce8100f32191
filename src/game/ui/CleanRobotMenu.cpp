/*
 * Shows the robot's remaining time and lets the player recharge it by watching a rewarded
 * advertisement. Awake connects the buttons; opening the menu holds the player, and closing it, by
 * button or after a reward, releases them. The time is only read here, from StaticData, so the
 * labels and bar change when UpdateCountDown is called.
 */
#include "game/ui/CleanRobotMenu.h"

#include "game/common/Presence.h"
#include "game/ui/StaticData.h"
#include "game/ui/UiLinks.h"
#include "sdk/ads/RewardedAds.h"

namespace game {

void CleanRobotMenu::Describe(engine::Describer& d) {
    d("cleanRobotButtonParent", cleanRobotButtonParent)("cleanRobotButton", cleanRobotButton)(
        "robotCountDown", robotCountDown)("robotCallToAction", robotCallToAction)("cleanRobotMenu", cleanRobotMenu)("unlockRobot", unlockRobot)(
        "closeRobotMenu", closeRobotMenu)("timeLine", timeLine)("timePercent", timePercent);
}

void CleanRobotMenu::Awake() {
    instance = this;
    auto wire = [this](const engine::Ref<engine::Button>& b, void (CleanRobotMenu::*fn)()) {
        // Buttons missing from the scene are skipped.
        if (b) b->onClick.AddListener(this, [this, fn] { (this->*fn)(); });
    };
    wire(cleanRobotButton, &CleanRobotMenu::OpenCleanRobotMenu);
    wire(unlockRobot, &CleanRobotMenu::AdsUnLockRobot);
    wire(closeRobotMenu, &CleanRobotMenu::CloseCleanRobotMenu);
    ShowTimeOrCall();
}

void CleanRobotMenu::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

void CleanRobotMenu::Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

std::string CleanRobotMenu::CountDownText(int seconds) {
    // Gives "0m 59s" for 59 and "3m 0s" for 180.
    return std::to_string(seconds / 60) + "m " + std::to_string(seconds % 60) + "s";
}

float CleanRobotMenu::TimeShare(int seconds) {
    // Both values are converted to float first, as whole-number division would give 0 for any
    // partial charge.
    return static_cast<float>(seconds) / static_cast<float>(StaticData::kRobotCharge);
}

std::string CleanRobotMenu::PercentText(int seconds) {
    // The cast drops the fraction: 45 seconds gives "25%", and 179 gives "99%", not 100.
    return std::to_string(static_cast<int>(static_cast<float>(seconds) / 1.8f)) + "%";
}

void CleanRobotMenu::HoldPlayer(bool hold) {
    if (IPlayerHold* player = Presence<IPlayerHold>::Get()) player->SetCanMove(!hold);
}

void CleanRobotMenu::UnlockUnlockButton() {
    ShowTimeOrCall();
    Show(cleanRobotButtonParent, true);
}

void CleanRobotMenu::ShowTimeOrCall() {
    if (!robotCallToAction) return;  // the time label alone, as it is
    // Exactly one of the two labels is shown: the call to action at zero or below, the time
    // otherwise.
    const bool idle = StaticData::RobotTime <= 0;
    Show(robotCallToAction, idle);
    if (robotCountDown) robotCountDown->gameObject()->SetActive(!idle);
}

void CleanRobotMenu::OpenCleanRobotMenu() {
    HoldPlayer(true);
    Show(cleanRobotMenu, true);
    // Hidden on each opening, since an earlier ShowClose leaves the button active.
    if (closeRobotMenu) closeRobotMenu->gameObject()->SetActive(false);
    Invoke("ShowClose", kShowCloseDelay, [this] { ShowClose(); });
}

void CleanRobotMenu::ShowClose() {
    if (closeRobotMenu) closeRobotMenu->gameObject()->SetActive(true);
}

void CleanRobotMenu::CloseCleanRobotMenu() {
    Show(cleanRobotMenu, false);
    // The reward callback closes through this method too, so the player isn't left unable to move
    // after the video.
    HoldPlayer(false);
}

void CleanRobotMenu::AdsUnLockRobot() {
    sdk::IRewardedAds* ads = sdk::IRewardedAds::Get();
    if (!ads) return;  // no video: the menu stays open and nothing changes
    // The video can outlast this component, for instance across a scene change, so the callback
    // holds a Ref and stops if the menu is gone.
    engine::Ref<CleanRobotMenu> self(this);
    ads->ShowRewardAds(sdk::RewardType::UnlockRobot, [self] {
        if (!self) return;
        // The charge is given before the menu closes; with no robot registered the menu still
        // closes and releases the player.
        if (IRobotCharge* robot = Presence<IRobotCharge>::Get()) robot->Unlock();
        self->CloseCleanRobotMenu();
    });
}

void CleanRobotMenu::UpdateCountDown() {
    const int t = StaticData::RobotTime;
    if (robotCountDown) robotCountDown->text = CountDownText(t);
    if (timeLine) timeLine->SetValue(TimeShare(t));
    if (timePercent) timePercent->text = PercentText(t);
    // Called last to swap the labels when the time has run out or a charge has begun.
    ShowTimeOrCall();
}

}  // namespace game
