/*
 * Drives the restaurant's HUD and carries its button presses to the stored switches, the rewarded
 * ads and the scene loader. Awake publishes the HUD, Start wires the buttons and schedules the
 * delayed steps, and Update runs the boost badges, the progress bar's display time and the
 * delivery panel's displays. A boost goes from its offer button through an ad to a callback that
 * grants it; a timed badge counts down and withdraws its boost at the end. The stored ShowAnim
 * value links a scene change begun here to the door that opens in the next scene.
 */
#include "game/ui/UIManager.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Files.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/common/Settings.h"
#include "game/state/GameManager.h"
#include "game/ui/UiLinks.h"
#include "game/state/Prefs.h"
#include "game/state/ValueTemplate.h"
#include "game/ui/AudioManager.h"
#include "game/ui/SceneChange.h"
#include "game/ui/CleanRobotMenu.h"

namespace game {

void UIManager::Describe(engine::Describer& d) {
    d("allNumber", allNumber)("money", money)("progress", progress)("progressSlider", progressSlider)(
        "progressText", progressText)("star", star)("creatStarPos", creatStarPos)("starTarget", starTarget)
        .State("lockNumber", lockNumber)
        .State("progressTime", progressTime)("musicON", musicON)("musicOFF", musicOFF)("hapticON", hapticON)(
            "hapticOFF", hapticOFF)("playerMoveSpeed", playerMoveSpeed)("playerCapacity", playerCapacity)(
            "boostMoney", boostMoney)("boostSpeed", boostSpeed)("boostCapacity", boostCapacity)(
            "boostMoneyButton", boostMoneyButton)("boostSpeedButton", boostSpeedButton)(
            "boostCapacityButton", boostCapacityButton)("closedMoneyBtn", closedMoneyBtn)(
            "closedSpeedBtn", closedSpeedBtn)("closedCapacityBtn", closedCapacityBtn)("moneyNum", moneyNum)(
            "loadingScene", loadingScene)("mapBtn", mapBtn)("pointUI", pointUI)("guideText", guideText)(
            "offLineRewardUI", offLineRewardUI)
        .State("moneyLevel", moneyLevel);
}

void UIManager::Awake() {
    instance = this;
    // Registered under its interface too, so that code knowing only IHud can reach the HUD.
    Presence<IHud>::Set(this);
}

void UIManager::OnDestroy() {
    // Another HUD may already have taken over `instance`; that one must not be cleared.
    if (instance.get() == this) instance.Reset();
    Presence<IHud>::Clear(this);
    // The event bus is shared and can outlive this HUD, and the listener added in Start holds a
    // bare `this`, so it has to be taken off here.
    engine::EventBus::Instance().RemoveListeners(this);
}

void UIManager::Start() {
    InitializeBtnState();
    WireButtons();
    // The three delayed steps are independent: the door comes first at 0.05 s, while the map
    // button and the offline popup wait 1.5 s.
    Invoke("LoadingMapBtn", kMapBtnDelay, [this] { LoadingMapBtn(); });
    Invoke("OpenDoor", kOpenDoorDelay, [this] { OpenDoor(); });
    Invoke("OnOffLineRewardUI", kOffLinePopupDelay, [this] { OnOffLineRewardUI(); });
    ShowLeftBTNUI();
    InvokeRepeating("SetDeliveryUITime", 0.05f, 1.f, [this] { SetDeliveryUITime(); });
    engine::EventBus::Instance().AddListener(FlushedMoneyEvent, this, [this] { FlushedMoney(); });
}

void UIManager::Update() {
    TickBadge(playerMoveSpeed, &UIManager::OffRewardPlayerMoveSpeed);
    TickBadge(playerCapacity, &UIManager::OffRewardPlayerCapacity);
    HideProgress();
    SetDeliveryUITime();
    ShowLightUITime();
    ShowChangeLevelTime();
}

void UIManager::Show(const engine::Ref<engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

void UIManager::ShowButton(const engine::Ref<engine::Button>& b, bool show) {
    if (b) b->gameObject()->SetActive(show);
}

void UIManager::WireButtons() {
    auto wire = [this](const engine::Ref<engine::Button>& b, void (UIManager::*fn)()) {
        if (b) b->onClick.AddListener(this, [this, fn] { (this->*fn)(); });
    };
    // Both buttons of a pair call the same handler. It flips the stored state, and
    // InitializeBtnState then swaps which of the two is visible.
    wire(musicON, &UIManager::SoundChange);
    wire(musicOFF, &UIManager::SoundChange);
    wire(hapticON, &UIManager::HapticChange);
    wire(hapticOFF, &UIManager::HapticChange);
    wire(boostMoneyButton, &UIManager::BoostMoney);
    wire(boostSpeedButton, &UIManager::BoostSpeed);
    wire(boostCapacityButton, &UIManager::BoostCapacity);
    wire(closedMoneyBtn, &UIManager::ClosedMoneyAds);
    wire(closedSpeedBtn, &UIManager::ClosedSpeedAds);
    wire(closedCapacityBtn, &UIManager::ClosedCapacityAds);
    wire(mapBtn, &UIManager::OnMapBtn);
    WireSpecialOrderButtons();
}

// --- money ---

void UIManager::ChangeMoney() {
    if (!money) return;
    // Without a GameManager the counter is formatted from 0.
    int held = GameManager::instance ? GameManager::instance->playerMoney : 0;
    money->text = Settings::ChangeMoneyTxt(static_cast<float>(held), 2);
}

std::string UIManager::MoneyText() const { return money ? money->text : std::string(); }

std::string UIManager::ProgressText() const { return progressText ? progressText->text : std::string(); }

// --- unlock progress ---

int UIManager::ProgressPercent() const {
    // Integer division rounds down: with 21 unlocks, 20 of them give 2000 / 21 = 95, and 100 is
    // reached only with the last one.
    if (allNumber == 0) return 0;
    return lockNumber * 100 / allNumber;
}

int UIManager::SliderPercent() const {
    // The tests against 100 use what the slider really holds; the computed percentage stands in
    // when there is no slider.
    return progressSlider ? static_cast<int>(progressSlider->value) : ProgressPercent();
}

void UIManager::SetProgressNumbers() {
    int percent = ProgressPercent();
    if (progressSlider) progressSlider->SetValue(static_cast<float>(percent));
    if (progressText) progressText->text = std::to_string(percent) + "/100";
}

void UIManager::ProgressValue() {
    if (progress) progress->SetActive(true);
    SetProgressNumbers();
    progressTime += kProgressShowTime;
    // MapPoint is 1 from the landing of a star at 100 until the map button is used, so a dot not
    // yet followed comes back when the scene loads again.
    if (SliderPercent() == 100 && Prefs::MapPoint() == 1 && pointUI) pointUI->SetActive(true);
}

void UIManager::MoveStar() {
    if (progress) progress->SetActive(true);
    // Time is added, not reset: a second station built 2 s after the first leaves 3 + 5 = 8 s.
    // Without it HideProgress would hide the bar again on its next run.
    progressTime += kProgressShowTime;
    // With 21 unlocks this is 100 / 21 = 4 stars, roughly one for each percentage point a station
    // adds. The bar's numbers stay as they are until a star lands.
    int stars = allNumber == 0 ? 0 : 100 / allNumber;
    for (int i = 0; i < stars; ++i) CreatStar();
}

void UIManager::CreatStar() {
    if (!star || !creatStarPos) return;
    engine::Vector3 p = creatStarPos->position();
    engine::GameObject* copy = world().Instantiate(star, creatStarPos);
    // Puts the copy exactly on the start point, whatever offset the template has from its parent.
    copy->transform()->SetPosition(p);
    copy->SetActive(true);  // the template may be kept hidden in the scene
    float a = static_cast<float>(engine::Random::Range(-kStarScatter, kStarScatter));
    float b = static_cast<float>(engine::Random::Range(-kStarScatter, kStarScatter));
    // Without a target the star flies back to where it started; the sequence still completes, so
    // the star is removed and the bar updated.
    engine::Vector3 target = starTarget ? starTarget->position() : p;

    auto sequence = engine::DOTween::Sequence();
    sequence->Append(engine::DOMove(copy->transform(), engine::Vector3(p.x + a, p.y + b, p.z), kStarScatterTime));
    sequence->Append(engine::DOMove(copy->transform(), target, kStarFlightTime)->SetEase(engine::Ease::InOutQuad));
    // The flight lasts about two seconds, in which the HUD or the star may be destroyed. The
    // callback therefore holds references it can test instead of bare pointers.
    engine::Ref<UIManager> self(this);
    engine::Ref<engine::GameObject> landed(copy);
    sequence->OnComplete([self, landed] {
        if (UIManager* hud = self.get()) hud->ProgressValue(landed.get());
    });
}

void UIManager::ProgressValue(engine::GameObject* landedStar) {
    if (landedStar) world().Destroy(landedStar);
    // lockNumber was raised before the stars took off, so the first one to land already shows the
    // full new percentage and the others write the same numbers again.
    SetProgressNumbers();
    // Only the first star landing at 100 gets in here; it stores 1, and those behind it skip the
    // block.
    if (SliderPercent() == 100 && Prefs::MapPoint() == 0) {
        if (pointUI) pointUI->SetActive(true);
        Prefs::SetMapPoint(1);
    }
}

void UIManager::HideProgress() {
    // The frame that uses up the last of the time still shows the bar; the next one hides it.
    if (progressTime > 0.f) progressTime -= engine::Time::deltaTime();
    else if (progress) progress->SetActive(false);
}

// --- start-up steps ---

void UIManager::InitializeBtnState() {
    // The stored switches are inverted: 0 is on. This pair follows the Sound preference alone; the
    // Music one, which the settings panel can switch separately, is not looked at.
    bool soundOff = Prefs::Sound() != 0;
    ShowButton(musicON, !soundOff);
    ShowButton(musicOFF, soundOff);
    bool hapticOff = Prefs::Haptic() != 0;
    ShowButton(hapticON, !hapticOff);
    ShowButton(hapticOFF, hapticOff);
}

void UIManager::LoadingMapBtn() {
    if (mapBtn) mapBtn->interactable = true;
}

void UIManager::OpenDoor() {
    // 1 is the value ChangeLevel stores before it leaves a scene, so it marks an arrival behind a
    // closed door.
    if (Prefs::ShowAnim() != 1) {
        // Straight from the boot loader (-1: the loading bar was the arrival), or started
        // without any scene change (0): there is no closed door to open, and showing the
        // overlay would make the door close over the running restaurant for good.
        Prefs::SetShowAnim(0);
        return;
    }
    // The door on the overlay reads "ShowAnim" when it is shown, opens and then takes the
    // overlay away. Without a door nothing would take it away, so it is not shown.
    if (!loadingScene || !loadingScene->GetComponentInChildren<ILoadingDoor>(true)) return;
    Show(loadingScene, true);
}

void UIManager::OnOffLineRewardUI() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // Exactly 60 seconds is still too little; 61 opens the popup.
    if (gm->GetLevelOffLineTime(gm->currentLevel) <= kOffLinePopupMinSeconds) return;
    InterfaceRef<IOffLineRewardUI> popup;
    popup.FindOn(offLineRewardUI.get());
    // The popup on the assigned object is preferred; the registered one is used when that object
    // is missing or carries none.
    IOffLineRewardUI* ui = popup ? popup.get() : Presence<IOffLineRewardUI>::Get();
    if (ui) ui->Init();
}

// --- settings toggles ---

void UIManager::SoundChange() {
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->SoundPlay(0);
        audio->MusicSetting();
        audio->SoundSetting();
    }
    // Chosen from the stored switches rather than from the button pressed, so the pair cannot show
    // something other than what was saved.
    InitializeBtnState();
}

void UIManager::HapticChange() {
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->SoundPlay(0);
        audio->HapticSetting();
    }
    InitializeBtnState();
}

// --- boosts ---

void UIManager::ShowRewardAds(sdk::RewardType type, std::function<void()> onReward) {
    sdk::IRewardedAds* ads = sdk::IRewardedAds::Get();
    // Without an ad service the press has no effect: no reward is given and the offer stays open.
    if (!ads) return;
    // The ad may end after this HUD is gone. The reward callbacks capture a bare `this`, so they
    // may run only while the reference is still alive.
    engine::Ref<UIManager> self(this);
    ads->ShowRewardAds(type, [self, onReward = std::move(onReward)] {
        if (self) onReward();
    });
}

void UIManager::FinishBoost(const engine::Ref<engine::GameObject>& panel) {
    Show(panel, false);
    RecoverMove();
    if (IAdArea* pad = adArea.get()) pad->Close();
}

void UIManager::BoostMoney() {
    ShowRewardAds(sdk::RewardType::GetMoney, [this] {
        // The amount is worked out when the reward arrives, not when the button was pressed, so a
        // step of moneyLevel made in between counts.
        if (GameManager* gm = GameManager::instance.get()) gm->AddMoney(AdsMoneyNum());
        // This boost has no running time, so its pad kind is handed back at once. The speed and
        // capacity kinds are handed back by EndBadge, when their time is over.
        if (IBoostPads* pads = Presence<IBoostPads>::Get()) pads->CanUseAddKey(AdAreaType::Money);
        FinishBoost(boostMoney);
    });
}

void UIManager::BoostSpeed() {
    ShowRewardAds(sdk::RewardType::GetBuff, [this] {
        if (IRewardBoosts* boosts = Presence<IRewardBoosts>::Get()) boosts->OnRewardPlayerMoveSpeed();
        FinishBoost(boostSpeed);
    });
}

void UIManager::BoostCapacity() {
    ShowRewardAds(sdk::RewardType::GetBuff, [this] {
        if (IRewardBoosts* boosts = Presence<IRewardBoosts>::Get()) boosts->OnRewardPlayerCapacity();
        FinishBoost(boostCapacity);
    });
}

// A refused offer leaves the pad on the floor and its kind withheld.
void UIManager::ClosedMoneyAds() {
    Show(boostMoney, false);
    RecoverMove();
}

void UIManager::ClosedSpeedAds() {
    Show(boostSpeed, false);
    RecoverMove();
}

void UIManager::ClosedCapacityAds() {
    Show(boostCapacity, false);
    RecoverMove();
}

void UIManager::RecoverMove() {
    if (auto* player = Presence<IPlayerHold>::Get()) player->SetCanMove(true);
}

void UIManager::StartBadge(RewardTimeUI& badge) {
    Show(badge.rewardUI, true);
    // A boost taken while the same one is running starts again from the full time; what was left
    // is not added.
    badge.timer = badge.maxTime;
    if (badge.image) badge.image->fillAmount = 1.f;
    // Written at once too, so a second boost does not show the first one's 00:00.
    if (badge.timeText) badge.timeText->text = ConvertToTimeFormat(badge.timer);
    badge.flag = true;
}

void UIManager::OnRewardPlayerMoveSpeed() { StartBadge(playerMoveSpeed); }

void UIManager::OnRewardPlayerCapacity() { StartBadge(playerCapacity); }

void UIManager::TickBadge(RewardTimeUI& badge, void (UIManager::*end)()) {
    if (!badge.flag) return;
    // With 0.01 s left and a frame of 0.02 s the timer drops to -0.01 and the label reads 00:00;
    // the next frame takes the other branch and ends the boost.
    if (badge.timer > 0.f) {
        badge.timer -= engine::Time::deltaTime();
        if (badge.image) badge.image->fillAmount = badge.maxTime > 0.f ? badge.timer / badge.maxTime : 0.f;
        if (badge.timeText) badge.timeText->text = ConvertToTimeFormat(badge.timer);
    } else {
        (this->*end)();
    }
}

void UIManager::EndBadge(RewardTimeUI& badge, AdAreaType kind) {
    if (IBoostPads* pads = Presence<IBoostPads>::Get()) pads->CanUseAddKey(kind);
    Show(badge.rewardUI, false);
    // Without this TickBadge would end the same boost again in every later frame.
    badge.flag = false;
}

void UIManager::OffRewardPlayerMoveSpeed() {
    // EndBadge deals only with the badge and the pad kind; the effect on the player is withdrawn
    // by the separate call below.
    EndBadge(playerMoveSpeed, AdAreaType::Shoes);
    if (IRewardBoosts* boosts = Presence<IRewardBoosts>::Get()) boosts->OffRewardPlayerMoveSpeed();
}

void UIManager::OffRewardPlayerCapacity() {
    EndBadge(playerCapacity, AdAreaType::Glove);
    if (IRewardBoosts* boosts = Presence<IRewardBoosts>::Get()) boosts->OffRewardPlayerCapacity();
}

int UIManager::AdsMoneyNum() const {
    ValueTemplate* values = ValueTemplate::instance.get();
    return values ? values->MoneyBoost(moneyLevel) : 0;
}

void UIManager::ShowMoneyNum() {
    // While the label is hidden it keeps its old text. Whoever opens the offer has to call this
    // after showing it, or the old amount stays until the next FlushedMoney event.
    if (moneyNum && moneyNum->gameObject()->activeInHierarchy()) moneyNum->text = std::to_string(AdsMoneyNum());
}

void UIManager::FlushedMoney() {
    ShowGetMoneyNum();
    ShowMoneyNum();
}

std::string UIManager::ConvertToTimeFormat(float time) {
    int s = static_cast<int>(time);
    if (s < 0) s = 0;  // a long last frame can overshoot below zero
    char buf[32];
    // Minutes are not carried into hours: 3661 seconds give "61:01".
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
    return buf;
}

// --- special orders ---

DeliveryPanel* UIManager::Delivery() {
    // Update comes through here three times a frame, so the panel is searched for once and then
    // remembered. The search includes inactive children, and it is repeated on each call as long
    // as none is found.
    if (!delivery_) delivery_.Reset(GetComponentInChildren<DeliveryPanel>(true));
    return delivery_.get();
}

void UIManager::WireSpecialOrderButtons() {
    if (DeliveryPanel* panel = Delivery()) panel->WireButtons();
}
void UIManager::ShowLeftBTNUI() {
    if (DeliveryPanel* panel = Delivery()) panel->ShowLeftBTNUI();
}
void UIManager::SetDeliveryUITime() {
    if (DeliveryPanel* panel = Delivery()) panel->SetDeliveryUITime();
}
void UIManager::ShowLightUITime() {
    if (DeliveryPanel* panel = Delivery()) panel->ShowLightUITime();
}
void UIManager::ShowChangeLevelTime() {
    if (DeliveryPanel* panel = Delivery()) panel->ShowChangeLevelTime();
}
void UIManager::ShowGetMoneyNum() {
    if (DeliveryPanel* panel = Delivery()) panel->ShowGetMoneyNum();
}

// --- map and scene changes ---

void UIManager::OnMapBtn() {
    // True means the load has begun, not that it is finished. When the scene is unknown or a
    // change is already running, the button and the dot stay as they are.
    if (!ChangeLevel(MapSceneName)) return;
    // Stays off while the scene loads; SceneChangeFailed turns it on again.
    if (mapBtn) mapBtn->interactable = false;
    if (Prefs::MapPoint() == 1) {
        Prefs::SetMapPoint(0);
        Show(pointUI, false);
    }
}

bool UIManager::ChangeLevel(const std::string& sceneName) {
    std::string why;
    if (!SceneChange::Exists(sceneName, &why)) {
        // Nothing is torn down for a scene that is not there; the button stays as it was.
        engine::Log::Warning("UIManager: " + why + " to change to");
        return false;
    }
    if (changing_) return false;  // one scene change at a time
    // Only SceneChangeFailed clears this. After a successful load this HUD is left behind with its
    // scene.
    changing_ = true;
    // The door on the overlay reads "ShowAnim" (0) when it is shown and closes.
    Show(loadingScene, true);
    // Must follow the showing of the overlay: with 1 already stored the door would open instead of
    // closing. OpenDoor in the next scene finds this 1.
    Prefs::SetShowAnim(1);
    StartCoroutine(LoadScene(sceneName));
    return true;
}

engine::Routine UIManager::LoadScene(std::string sceneName) {
    // The failure callback keeps its own copy of the name, since it can run long after this call
    // has returned.
    return SceneChange::Load(sceneName, [this, sceneName](const std::string& why) { SceneChangeFailed(sceneName, why); });
}

void UIManager::SceneChangeFailed(const std::string& sceneName, const std::string& why) {
    engine::Log::Error("UIManager: scene \"" + sceneName + "\" could not be loaded: " + why);
    // From here on the steps of ChangeLevel and OnMapBtn are undone, so that the player can go on
    // in this scene and try again.
    changing_ = false;
    Show(loadingScene, false);
    // Back to 0, or the door would open instead of closing at the next attempt.
    Prefs::SetShowAnim(0);
    if (mapBtn) mapBtn->interactable = true;
}

// ---------------------------------------------------------------- the cleaning robot

void UIManager::UnlockUnlockButton() {
    // This and the robot calls below look the menu up at the moment of the call, and do nothing
    // when there is none.
    if (CleanRobotMenu* menu = CleanRobotMenu::instance.get()) menu->UnlockUnlockButton();
}

void UIManager::OpenCleanRobotMenu() {
    if (CleanRobotMenu* menu = CleanRobotMenu::instance.get()) menu->OpenCleanRobotMenu();
}

void UIManager::CloseCleanRobotMenu() {
    if (CleanRobotMenu* menu = CleanRobotMenu::instance.get()) menu->CloseCleanRobotMenu();
}

void UIManager::AdsUnLockRobot() {
    if (CleanRobotMenu* menu = CleanRobotMenu::instance.get()) menu->AdsUnLockRobot();
}

void UIManager::UpdateCountDown() {
    if (CleanRobotMenu* menu = CleanRobotMenu::instance.get()) menu->UpdateCountDown();
}

}  // namespace game
