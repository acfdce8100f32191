/*
 * Makes the components of the game's interface known to the engine's registry, so that they can be
 * found by name.
 */
#include "game/ui/RegisterGameUi.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/AudioManager.h"
#include "game/ui/OffLineRewardUI.h"
#include "game/ui/DeliveryPanel.h"
#include "game/ui/CleanRobotMenu.h"
#include "game/ui/PlayerUpgradeUI.h"
#include "game/ui/ScreenFade.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/StaffUpgradeUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeTriggers.h"

namespace game {

// Each line ties a name to the class registered for it. The names are the ones scenes use, so
// renaming a class must leave its string unchanged. A new component of this folder needs its own
// line here.
void RegisterGameUiComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<AudioManager>("AudioManager");
    r.Register<UIManager>("UIManager");
    r.Register<OffLineRewardUI>("OffLineRewardUI");
    r.Register<DeliveryPanel>("DeliveryPanel");
    r.Register<CleanRobotMenu>("CleanRobotMenu");
    r.Register<SettingsPanel>("SettingsPanel");
    r.Register<ScreenFade>("ScreenFade");
    r.Register<PlayerUpgradeUI>("PlayerUpgradeUI");
    r.Register<StaffUpgradeUI>("StaffUpgradeUI");
    r.Register<PlayerUpgradeTrigger>("PlayerUpgradeTrigger");
    r.Register<StaffUpgradeTrigger>("StaffUpgradeTrigger");
}

}  // namespace game
