#pragma once
// The two upgrade pads on the floor. The player walking onto one opens its panel (the
// player keeps walking freely); walking off closes it. Each pad redraws its panel both
// times.
#include "engine/core/Component.h"
#include "game/ui/PlayerUpgradeUI.h"
#include "game/ui/StaffUpgradeUI.h"

namespace engine {
class Collider;
}

namespace game {

class UpgradePad : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    virtual UpgradePanel* Panel() const = 0;

private:
    void SetPanel(engine::Collider& other, bool show);
};

class PlayerUpgradeTrigger : public UpgradePad {
public:
    inline static engine::Ref<PlayerUpgradeTrigger> Instance;
    engine::Ref<PlayerUpgradeUI> playerUpUI;

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void Describe(engine::Describer& d) override { d("playerUpUI", playerUpUI); }

protected:
    UpgradePanel* Panel() const override { return playerUpUI.get(); }
};

class StaffUpgradeTrigger : public UpgradePad {
public:
    inline static engine::Ref<StaffUpgradeTrigger> Instance;
    engine::Ref<StaffUpgradeUI> staffUpUI;

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void Describe(engine::Describer& d) override { d("staffUpUI", staffUpUI); }

protected:
    UpgradePanel* Panel() const override { return staffUpUI.get(); }
};

}  // namespace game
