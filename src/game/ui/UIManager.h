#pragma once
// The head-up display of a restaurant scene, reached through `instance`: the money
// counter, the unlock progress (a bar out of 100 with stars that fly into it when a
// station is built, the map button's dot at 100), the music and haptic toggles, the offer
// panels of the three boosts and the badges of the two timed ones, the map button and the
// loading overlay that covers a scene change. It also opens the offline-earnings popup.
//
// The special-order panels live in DeliveryPanel, a component on the HUD that the calls
// marked "special orders" below are handed on to. The cleaning-robot menu is the HUD's
// CleanRobotMenu, which the robot calls below pass on to.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/common/Presence.h"
#include "game/state/StateLinks.h"
#include "game/ui/DeliveryPanel.h"
#include "game/ui/RewardTimeUI.h"
#include "game/ui/SceneChange.h"
#include "game/ui/UiLinks.h"
#include "sdk/ads/RewardedAds.h"

namespace game {

class UIManager : public engine::Component, public IHud {
public:
    inline static engine::Ref<UIManager> instance;

    // --- money and unlock progress ---
    int allNumber = 21;                            // station unlocks that make 100 %
    engine::Ref<engine::Text> money;               // the money counter
    engine::Ref<engine::GameObject> progress;      // the bar group, shown for a while after a change
    engine::Ref<engine::Slider> progressSlider;    // 0..100
    engine::Ref<engine::Text> progressText;        // "95/100"
    engine::Ref<engine::GameObject> star;          // template of a flying star
    engine::Ref<engine::Transform> creatStarPos;   // stars start here (as its children)
    engine::Ref<engine::Transform> starTarget;     // and fly here
    int lockNumber = 0;                            // stations of this restaurant at level 1 or more
    float progressTime = 0.f;                      // display time left for `progress`

    // --- settings toggles: one button of each pair is shown, the one matching the state ---
    engine::Ref<engine::Button> musicON;   // shown while music and effects are on
    engine::Ref<engine::Button> musicOFF;  // shown while they are off
    engine::Ref<engine::Button> hapticON;
    engine::Ref<engine::Button> hapticOFF;

    // --- boosts ---
    RewardTimeUI playerMoveSpeed;  // badge of the speed boost
    RewardTimeUI playerCapacity;   // badge of the capacity boost
    engine::Ref<engine::GameObject> boostMoney;      // offer panels, opened by the pads
    engine::Ref<engine::GameObject> boostSpeed;
    engine::Ref<engine::GameObject> boostCapacity;
    engine::Ref<engine::Button> boostMoneyButton;    // watch an advertisement for the boost
    engine::Ref<engine::Button> boostSpeedButton;
    engine::Ref<engine::Button> boostCapacityButton;
    engine::Ref<engine::Button> closedMoneyBtn;      // close without watching
    engine::Ref<engine::Button> closedSpeedBtn;
    engine::Ref<engine::Button> closedCapacityBtn;
    engine::Ref<engine::Text> moneyNum;              // what the money boost grants
    InterfaceRef<IAdArea> adArea;                    // the pad whose panel is open (set at run time)

    // --- scene changes, map, guide, offline popup ---
    engine::Ref<engine::GameObject> loadingScene;    // full-screen overlay with the door
    engine::Ref<engine::Button> mapBtn;
    engine::Ref<engine::GameObject> pointUI;         // the map button's dot
    engine::Ref<engine::Text> guideText;             // the beginner's guide caption
    engine::Ref<engine::GameObject> offLineRewardUI; // the offline-earnings popup's object
    int moneyLevel = 0;                              // step into the money-boost amounts

    static constexpr float kProgressShowTime = 5.f;
    static constexpr float kStarScatterTime = 0.6f;
    static constexpr float kStarFlightTime = 1.5f;
    static constexpr int kStarScatter = 80;  // stars scatter by whole units in [-80, 80)
    static constexpr float kMapBtnDelay = 1.5f;
    static constexpr float kOpenDoorDelay = 0.05f;
    static constexpr float kOffLinePopupDelay = 1.5f;
    static constexpr int kOffLinePopupMinSeconds = 60;  // more than this opens the popup
    static constexpr float kActivationDelay = SceneChange::kActivationDelay;
    static constexpr const char* FlushedMoneyEvent = "FlushedMoney";
    static constexpr const char* MapSceneName = "Map";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    // --- money and unlock progress ---
    // The money counter from the player's money.
    void ChangeMoney() override;
    // The bar at load: shown, set, and the map dot when the progress is at 100.
    void ProgressValue() override;
    // A station was built (lockNumber already raised): the bar shows and stars fly.
    void MoveStar();
    // One star: scatters, then flies to the bar, which it updates on landing.
    void CreatStar();
    // A star landed.
    void ProgressValue(engine::GameObject* landedStar);
    // Per-frame: hides the bar once its display time is used up.
    void HideProgress();
    // lockNumber x 100 / allNumber, truncated; 0 when allNumber is 0.
    int ProgressPercent() const;

    int GetLockNumber() const override { return lockNumber; }
    void SetLockNumber(int n) override { lockNumber = n; }

    // --- start-up steps ---
    // Shows the toggle buttons that match the stored switches.
    void InitializeBtnState();
    void LoadingMapBtn();
    // The door overlay, unless the scene was entered straight from the boot loader.
    void OpenDoor();
    // Opens the offline-earnings popup when more than a minute was collected.
    void OnOffLineRewardUI();

    // --- settings toggles ---
    // Music and effects together; the click sounds before the switch.
    void SoundChange();
    void HapticChange();

    // --- boosts ---
    void BoostMoney();
    void BoostSpeed();
    void BoostCapacity();
    void ClosedMoneyAds();
    void ClosedSpeedAds();
    void ClosedCapacityAds();
    void RecoverMove();
    void OnRewardPlayerMoveSpeed();
    void OnRewardPlayerCapacity();
    void OffRewardPlayerMoveSpeed();
    void OffRewardPlayerCapacity();
    // The money boost's amount at the current step (0 without economy values).
    int AdsMoneyNum() const;
    // Writes AdsMoneyNum into `moneyNum` while that label is on screen.
    void ShowMoneyNum();
    template <class Pad>
    void SetAdArea(Pad* pad) { adArea.Set(pad); }
    void FlushedMoney();
    // Minutes and seconds of whole seconds, two digits each at least: 75.4 -> "01:15".
    static std::string ConvertToTimeFormat(float time);

    // --- map and scene changes ---
    void OnMapBtn();
    // The overlay comes down, then `sceneName` loads behind it. False (nothing done) when
    // there is no such scene.
    bool ChangeLevel(const std::string& sceneName = MapSceneName);
    // Loads in the background; once the scene is built, empties the pool and the event bus
    // and activates it 1.5 s later (SceneChange). A scene that cannot be loaded leaves this
    // one running untouched.
    engine::Routine LoadScene(std::string sceneName);

    // --- special orders: handed on to the DeliveryPanel on the HUD (nothing without one) ---
    DeliveryPanel* Delivery();
    void WireSpecialOrderButtons();
    void ShowLeftBTNUI();
    void SetDeliveryUITime();
    void ShowLightUITime();
    void ShowChangeLevelTime();
    void ShowGetMoneyNum();

    // --- the cleaning robot: its button, menu and time left (kept in CleanRobotMenu) ---
    void UnlockUnlockButton();
    void OpenCleanRobotMenu();
    void CloseCleanRobotMenu();
    void AdsUnLockRobot();
    void UpdateCountDown();

    // What the HUD shows, for the state dump.
    std::string MoneyText() const;
    std::string ProgressText() const;

private:
    void SetProgressNumbers();
    int SliderPercent() const;
    void Show(const engine::Ref<engine::GameObject>& go, bool show);
    void ShowButton(const engine::Ref<engine::Button>& b, bool show);
    void WireButtons();
    // One timer badge per frame; `end` runs in the frame after the time ran out.
    void TickBadge(RewardTimeUI& badge, void (UIManager::*end)());
    void StartBadge(RewardTimeUI& badge);
    void EndBadge(RewardTimeUI& badge, AdAreaType kind);
    // The reward of a boost panel: its panel hidden, the player free, the pad closed.
    void FinishBoost(const engine::Ref<engine::GameObject>& panel);
    void ShowRewardAds(sdk::RewardType type, std::function<void()> onReward);
    void SceneChangeFailed(const std::string& sceneName, const std::string& why);
    bool changing_ = false;  // a scene change is under way

    engine::Ref<DeliveryPanel> delivery_;  // found on the HUD when first needed
};

}  // namespace game
