#pragma once
// The HUD's special-order panels, one component on the HUD next to UIManager (which hands
// its special-order calls on to it):
// - the order indicator on the left edge with the order's remaining time, shown while an
//   order is running ("CanSell" 1);
// - the delivery panel: items delivered out of 25 (the count in green), the remaining time,
//   the reward and the two buttons that collect it, plainly or tripled after a rewarded
//   advertisement;
// - the change-level panel, which takes the player to the restaurant holding the order;
// - the order's countdown, which runs in every restaurant and ends the order when it
//   runs out;
// - a debug readout of the special-order state.
// The order's state is the set of special-order preference keys, shared by all
// restaurants; the scheduler and its customers are reached through ISpecialOrderScene.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "sdk/ads/RewardedAds.h"

namespace game {

class DeliveryPanel : public engine::Component {
public:
    inline static engine::Ref<DeliveryPanel> instance;

    engine::Ref<engine::GameObject> deliveryUI;       // the delivery panel
    engine::Ref<engine::GameObject> changeLevelUI;    // the change-level panel
    engine::Ref<engine::Button> changeLevelBTN;       // go to the order's restaurant
    engine::Ref<engine::Text> changeLevelTime;        // remaining time on the change-level panel
    engine::Ref<engine::GameObject> changeLevelIocn01;  // order kind there: special customer
    engine::Ref<engine::GameObject> changeLevelIocn02;  // and big eater
    engine::Ref<engine::GameObject> bigCostumerIcon;  // order kind on the delivery panel
    engine::Ref<engine::GameObject> deliveryIcon;
    engine::Ref<engine::GameObject> leftLightUI;      // the order indicator
    engine::Ref<engine::Button> leftLightBtn;
    engine::Ref<engine::Text> leftLightUItime;        // remaining time on the indicator
    engine::Ref<engine::Text> uiTimeTxt;              // remaining time on the delivery panel
    engine::Ref<engine::Text> burgerTxt;              // "<color=green>n</color>/25"
    engine::Ref<engine::Text> moneyTxt;               // the order's reward
    engine::Ref<engine::Text> moneyMultiple;          // caption of the tripled reward (scene text)
    engine::Ref<engine::Slider> burgerProgress;       // delivered / 25
    engine::Ref<engine::GameObject> finishOrder;      // shown when every item is in
    engine::Ref<engine::Button> getMoney;             // collect the reward
    engine::Ref<engine::GameObject> getMoneyAds;      // holds the button that triples it
    float deliveryTime = 0.f;                         // working copy of "deliveryTime"
    int specialCostumerMoneyLevel = 0;                // reward step, raised by SpecialMoneyUp
    engine::Ref<engine::Button> closeDeliveryBTN;     // close buttons of the two panels
    engine::Ref<engine::Button> closeChangeLevelBTN;
    engine::Ref<engine::Text> debugTime;              // the debug readout
    engine::Ref<engine::Text> isCreat;
    engine::Ref<engine::Text> canCreat;

    static constexpr int kOrderSize = 25;
    static constexpr float kNextOrder = 240.f;
    static constexpr int kAdsMultiple = 3;
    static constexpr const char* kScenePrefix = "Game_";

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // Connects the indicator, change-level and collect buttons (the HUD at start).
    void WireButtons();
    // `leftLightUI` shown exactly when "CanSell" is 1.
    void ShowLeftBTNUI();
    // The order's countdown: every frame and once a second. The time is lowered once per
    // frame however often this runs in it; at 0 or below the order has run out.
    void SetDeliveryUITime();
    void GetDeliveryUITime();
    void SetSpecialOrderIcon();
    // Remaining time on the indicator and on the change-level panel (every frame).
    void ShowLightUITime();
    void ShowChangeLevelTime();
    // Fills the delivery panel with `current` of `max` items.
    void SetDeliveryUIBurger(int current, int max);
    // The reward into `moneyTxt`, while that label is on screen.
    void ShowGetMoneyNum();
    // The reward at the current step (0 without economy values).
    int SpecialCostumerGiveMoneyNum() const;
    // The indicator's button: the delivery panel here, or the change-level panel elsewhere.
    void ChooseChangeLevelUI();
    void ShowChangeLevelIcon();
    // The change-level button: to "Game_" + "CreatLevel".
    void ChangeLevelBtn();
    bool ChangeLevelToTarget();
    // The two collect buttons.
    void SpecialOrderGetMoney();
    void AdsSpecialOrderGetMoney();
    void ShowDebugInfo();
    void CloseDeliveryUI();
    void CloseChangeLevelUI();

    // Orders paid in this run, by kind (1 special customer, 2 big eater).
    static int Completed(int kind);
    // The open order is complete and not yet paid.
    static bool OrderReadyToCollect();
    // The scene the change-level button travels to.
    static std::string TargetSceneName();

private:
    // Pays `multiple` times the reward and ends the order, unless it was paid already.
    void CollectReward(int multiple);
    void TimeOut();
    void Show(const engine::Ref<engine::GameObject>& go, bool show);

    int loweredFrame_ = -1;
    inline static int completed_[3] = {0, 0, 0};  // the frame in which the countdown was last lowered
};

}  // namespace game
