#pragma once
// The HUD's cleaning-robot part: the robot button (shown once the robot's station is
// built), the menu it opens (a charge by a rewarded advertisement, the close button after
// 3 s), and the robot's working time left as minutes and seconds, a bar and a percent.
// UIManager's robot calls come here; the robot and its station are reached through
// IRobotCharge and IRobotStation, so neither side knows the other's class.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class CleanRobotMenu : public engine::Component {
public:
    inline static engine::Ref<CleanRobotMenu> instance;

    engine::Ref<engine::GameObject> cleanRobotButtonParent;  // holds the robot button
    engine::Ref<engine::Button> cleanRobotButton;            // opens the menu
    engine::Ref<engine::Text> robotCountDown;                // "2m 5s"
    // Shown on the button instead of the time while the robot has none left ("CHARGE"):
    // an idle robot asks to be charged rather than showing "0m 0s".
    engine::Ref<engine::GameObject> robotCallToAction;
    engine::Ref<engine::GameObject> cleanRobotMenu;          // the menu
    engine::Ref<engine::Button> unlockRobot;                 // charge after an advertisement
    engine::Ref<engine::Button> closeRobotMenu;
    engine::Ref<engine::Slider> timeLine;                    // 0..1
    engine::Ref<engine::Text> timePercent;                   // "25%"

    static constexpr float kShowCloseDelay = 3.f;

    // "2m 5s" for 125 seconds: whole minutes and seconds, no leading zeros.
    static std::string CountDownText(int seconds);
    // The working time as a share of a full charge, and its percent as written ("99%").
    static float TimeShare(int seconds);
    static std::string PercentText(int seconds);

    void UnlockUnlockButton();
    void OpenCleanRobotMenu();
    void CloseCleanRobotMenu();
    void AdsUnLockRobot();
    void UpdateCountDown();
    void ShowClose();

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

private:
    static void Show(const engine::Ref<engine::GameObject>& go, bool on);
    // The time while the robot works, its call to action while it does not.
    void ShowTimeOrCall();
    void HoldPlayer(bool hold);
};

}  // namespace game
