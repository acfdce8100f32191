/*
 * Keeps the countdown of the special order going and shows its progress, its reward and the way to
 * its restaurant. The order itself lives in the Prefs keys and in SpecialOrderTimes, so the panel
 * reloads `deliveryTime` on every countdown run instead of relying on its own copy. An order ends
 * through TimeOut or through CollectReward; both start the wait for the next order, reset the keys
 * and hide the delivery panel. Both also clear "CanSell", which the countdown and the collecting
 * check first, so whichever ending comes first shuts out the other. The buttons respond only after
 * WireButtons has run.
 */
#include "game/ui/DeliveryPanel.h"

#include "engine/core/FloatText.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "game/common/Settings.h"
#include "game/state/GameManager.h"
#include "game/state/Prefs.h"
#include "game/state/ValueTemplate.h"
#include "game/ui/SpecialOrderTimes.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiLinks.h"

namespace game {

void DeliveryPanel::Describe(engine::Describer& d) {
    d("deliveryUI", deliveryUI)("changeLevelUI", changeLevelUI)("changeLevelBTN", changeLevelBTN)(
        "changeLevelTime", changeLevelTime)("changeLevelIocn01", changeLevelIocn01)(
        "changeLevelIocn02", changeLevelIocn02)("bigCostumerIcon", bigCostumerIcon)("deliveryIcon", deliveryIcon)(
        "leftLightUI", leftLightUI)("leftLightBtn", leftLightBtn)("leftLightUItime", leftLightUItime)(
        "uiTimeTxt", uiTimeTxt)("burgerTxt", burgerTxt)("moneyTxt", moneyTxt)("moneyMultiple", moneyMultiple)(
        "burgerProgress", burgerProgress)("finishOrder", finishOrder)("getMoney", getMoney)("getMoneyAds", getMoneyAds)
        .State("deliveryTime", deliveryTime)
        .State("specialCostumerMoneyLevel", specialCostumerMoneyLevel)("closeDeliveryBTN", closeDeliveryBTN)(
            "closeChangeLevelBTN", closeChangeLevelBTN)("debugTime", debugTime)("isCreat", isCreat)("canCreat",
                                                                                                    canCreat);
}

void DeliveryPanel::Awake() { instance = this; }

void DeliveryPanel::OnDestroy() {
    // Only the panel that is still registered clears `instance`; if another one has taken the
    // place since, its registration stays.
    if (instance.get() == this) instance.Reset();
    SpecialOrderTimes::Flush();
}

void DeliveryPanel::Show(const engine::Ref<engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

// Adds listeners without removing earlier ones, so it is meant to run once for a set of buttons. A
// button that the scene leaves unset is skipped.
void DeliveryPanel::WireButtons() {
    auto wire = [this](engine::Button* b, void (DeliveryPanel::*fn)()) {
        if (b) b->onClick.AddListener(this, [this, fn] { (this->*fn)(); });
    };
    wire(changeLevelBTN.get(), &DeliveryPanel::ChangeLevelBtn);
    wire(leftLightBtn.get(), &DeliveryPanel::ChooseChangeLevelUI);
    wire(getMoney.get(), &DeliveryPanel::SpecialOrderGetMoney);
    wire(closeDeliveryBTN.get(), &DeliveryPanel::CloseDeliveryUI);
    wire(closeChangeLevelBTN.get(), &DeliveryPanel::CloseChangeLevelUI);
    // `getMoneyAds` is a plain object that holds the button, so the button is looked up among its
    // children.
    if (engine::GameObject* holder = getMoneyAds.get())
        wire(holder->GetComponentInChildren<engine::Button>(true), &DeliveryPanel::AdsSpecialOrderGetMoney);
}

void DeliveryPanel::CloseDeliveryUI() { Show(deliveryUI, false); }

void DeliveryPanel::CloseChangeLevelUI() { Show(changeLevelUI, false); }

void DeliveryPanel::ShowLeftBTNUI() { Show(leftLightUI, Prefs::CanSell() == 1); }

// ---------------------------------------------------------------- the countdown

void DeliveryPanel::GetDeliveryUITime() { deliveryTime = SpecialOrderTimes::DeliveryTime(); }

void DeliveryPanel::SetSpecialOrderIcon() {
    // Any kind other than 1 or 2 leaves both icons as they were.
    int kind = Prefs::SpecialOrderTypeForPick();
    if (kind == 1) {
        Show(deliveryIcon, true);
        Show(bigCostumerIcon, false);
    } else if (kind == 2) {
        Show(deliveryIcon, false);
        Show(bigCostumerIcon, true);
    }
}

void DeliveryPanel::SetDeliveryUITime() {
    if (Prefs::CanSell() != 1) return;
    // Reloaded on each run, so the value lowered below is the shared one and not a stale copy.
    GetDeliveryUITime();
    SetSpecialOrderIcon();
    if (deliveryTime > 0.f) {
        // The once-a-second run shares its frame with the per-frame run; the clock goes
        // down by one frame's time per frame all the same.
        const int frame = engine::Time::frameCount();
        // With 100 s left and a frame of 0.02 s, the first run in the frame stores 99.98; a second
        // run in that frame finds its number in `loweredFrame_` and subtracts nothing. The field
        // starts at -1, so frame 0 counts as well.
        if (frame != loweredFrame_) {
            loweredFrame_ = frame;
            deliveryTime -= engine::Time::deltaTime();
            SpecialOrderTimes::TickDeliveryTime(deliveryTime);
        }
    } else {
        // The run that lowers the time to 0 or below does not end the order; the next run that
        // reads such a value does. TimeOut clears "CanSell", so the check at the top stops later
        // runs and the order times out once.
        TimeOut();
    }
    if (uiTimeTxt) uiTimeTxt->text = Settings::ChangeTimeTxt(deliveryTime);
}

void DeliveryPanel::TimeOut() {
    SpecialOrderTimes::SetCreatTime(kNextOrder);
    SpecialOrderTimes::Flush();  // the last seconds of the countdown too
    // Read before the keys change, because the kind decides further down which customer is told.
    const int kind = Prefs::SpecialOrderType();
    Prefs::SetCanSell(0);
    Prefs::SetIsCreat(0);
    ISpecialOrderScene* orders = Presence<ISpecialOrderScene>::Get();
    if (orders) {
        ISpecialGuest* guest = orders->SpecialCostumerGuest();
        // The angry reaction goes to the special customer if there is one, else to the big eater,
        // whatever the kind of the order.
        if (!guest) guest = orders->BigEaterGuest();
        if (guest) guest->PlayAngry();
        orders->SetHeadTip();
    }
    Show(deliveryUI, false);
    ShowLeftBTNUI();
    // Elsewhere the keys are all there is to reset: the customer waits in its own restaurant.
    if (orders && orders->CustomerAtPlace()) {
        // Here the kind does decide. The customer receives the number of items delivered so far,
        // which is why "BurgerNum" is cleared only after this call.
        ISpecialGuest* guest = kind == 2 ? orders->BigEaterGuest() : orders->SpecialCostumerGuest();
        if (guest) guest->OrderTimedOut(Prefs::BurgerNum());
    }
    Prefs::SetBurgerNum(0);
}

void DeliveryPanel::ShowLightUITime() {
    if (leftLightUItime) leftLightUItime->text = Settings::ChangeTimeTxt(SpecialOrderTimes::DeliveryTime());
}

void DeliveryPanel::ShowChangeLevelTime() {
    if (changeLevelTime) changeLevelTime->text = Settings::ChangeTimeTxt(SpecialOrderTimes::DeliveryTime());
}

// ---------------------------------------------------------------- the delivery panel

int DeliveryPanel::SpecialCostumerGiveMoneyNum() const {
    ValueTemplate* values = ValueTemplate::instance.get();
    return values ? values->SpecialOrderReward(specialCostumerMoneyLevel) : 0;
}

void DeliveryPanel::ShowGetMoneyNum() {
    // A label that is inactive, itself or through a parent, keeps its old text, so the panel has
    // to be shown before it is filled.
    if (moneyTxt && moneyTxt->gameObject()->activeInHierarchy())
        moneyTxt->text = std::to_string(SpecialCostumerGiveMoneyNum());
}

void DeliveryPanel::SetDeliveryUIBurger(int current, int max) {
    ShowGetMoneyNum();
    if (burgerTxt) {
        burgerTxt->gameObject()->SetActive(true);
        burgerTxt->text = "<color=green>" + std::to_string(current) + "</color>/" + std::to_string(max);
    }
    // A `max` of 0 counts as no progress, which avoids the division and keeps the collect buttons
    // hidden.
    float progress = max != 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.f;
    if (burgerProgress) {
        burgerProgress->SetValue(progress);
        // The slider's own value after the set decides whether the order is full; the computed
        // quotient is used only when there is no slider. For 24 of 25 the quotient is 0.96 and the
        // buttons stay hidden, for 25 of 25 it is 1 and they appear.
        progress = burgerProgress->value;
    }
    const bool full = progress >= 1.f;
    if (getMoney) getMoney->gameObject()->SetActive(full);
    Show(getMoneyAds, full);
    Show(finishOrder, full);
}

// ---------------------------------------------------------------- indicator and change level

void DeliveryPanel::ChooseChangeLevelUI() {
    GameManager* gm = GameManager::instance.get();
    // "CreatLevel" is the level that holds the order. Without a GameManager the current level is
    // unknown and the change-level panel opens.
    if (gm && Prefs::CreatLevel() == gm->currentLevel) {
        // Shown first, since the reward is written only while its label is active in the
        // hierarchy; filling the panel before showing it would leave the old amount.
        Show(deliveryUI, true);
        SetDeliveryUIBurger(Prefs::BurgerNum(), kOrderSize);
    } else {
        Show(changeLevelUI, true);
        ShowChangeLevelIcon();
    }
}

void DeliveryPanel::ShowChangeLevelIcon() {
    int kind = Prefs::SpecialOrderTypeForPick();
    if (kind == 1) {
        Show(changeLevelIocn01, true);
        Show(changeLevelIocn02, false);
    } else if (kind == 2) {
        Show(changeLevelIocn01, false);
        Show(changeLevelIocn02, true);
    }
}

// A "CreatLevel" of 3 gives "Game_3".
std::string DeliveryPanel::TargetSceneName() { return kScenePrefix + std::to_string(Prefs::CreatLevel()); }

void DeliveryPanel::ChangeLevelBtn() {
    Show(changeLevelUI, false);
    // Disabled before the change is requested, so a second press cannot ask for it again. It is
    // enabled again only if the change was refused; after an accepted one it stays disabled.
    if (changeLevelBTN) changeLevelBTN->interactable = false;
    if (!ChangeLevelToTarget() && changeLevelBTN) changeLevelBTN->interactable = true;
}

bool DeliveryPanel::ChangeLevelToTarget() {
    UIManager* hud = UIManager::instance.get();
    if (!hud) {
        engine::Log::Warning("DeliveryPanel: no HUD to change the restaurant with");
        return false;
    }
    return hud->ChangeLevel(TargetSceneName());
}

// ---------------------------------------------------------------- collecting

int SpecialOrderTally::Completed(const engine::World& world, int kind) {
    const SpecialOrderTally* tally = world.Find<SpecialOrderTally>();
    // The kind is checked before it is used as an index; an unknown kind, like a world without a
    // tally, gives 0.
    return tally && (kind == 1 || kind == 2) ? tally->completed[kind] : 0;
}

// The order takes food while "CanSell" is 1, also after the watchdog has cleared "IsCreat";
// paying clears "CanSell", which is what keeps a second payment out.
bool DeliveryPanel::OrderReadyToCollect() { return Prefs::CanSell() == 1 && Prefs::BurgerNum() >= kOrderSize; }

void DeliveryPanel::SpecialOrderGetMoney() { CollectReward(1); }

void DeliveryPanel::AdsSpecialOrderGetMoney() {
    sdk::IRewardedAds* ads = sdk::IRewardedAds::Get();
    if (!ads) return;
    // The advertisement may outlast this panel, so the callback holds a Ref and looks the panel up
    // again instead of capturing `this`.
    engine::Ref<DeliveryPanel> self(this);
    ads->ShowRewardAds(sdk::RewardType::DoubleMoney, [self] {
        if (DeliveryPanel* panel = self.get()) panel->CollectReward(kAdsMultiple);
    });
}

void DeliveryPanel::CollectReward(int multiple) {
    // An advertisement that ends after the plain button was pressed finds the order paid.
    if (!OrderReadyToCollect()) return;
    // Every kind other than 1 is counted under 2, which keeps the index within the two kinds that
    // Completed reads.
    world().Get<SpecialOrderTally>().completed[Prefs::SpecialOrderType() == 1 ? 1 : 2] += 1;
    SpecialOrderTimes::SetCreatTime(kNextOrder);
    SpecialOrderTimes::Flush();
    // Closes the order before the money is added, so a further call of CollectReward stops at its
    // first check. With a reward of 200 the plain button adds 200 and the advertisement 600.
    Prefs::SetCanSell(0);
    if (GameManager* gm = GameManager::instance.get()) gm->AddMoney(multiple * SpecialCostumerGiveMoneyNum());
    Prefs::SetIsCreat(0);
    Prefs::SetBurgerNum(0);
    ISpecialOrderScene* orders = Presence<ISpecialOrderScene>::Get();
    if (orders) orders->SetHeadTip();
    Show(deliveryUI, false);
    ShowLeftBTNUI();
    // Without a scheduler there is no customer to tell, but the payment and the reset of the keys
    // are already done.
    if (!orders) return;
    ISpecialGuest* guest = Prefs::SpecialOrderType() == 1 ? orders->SpecialCostumerGuest() : orders->BigEaterGuest();
    // Told last, when the money has been added and the order's keys are reset.
    if (guest) guest->OrderPaid();
}

// ---------------------------------------------------------------- debug readout

namespace {
std::string Shortest(float v) { return engine::ShortestFloat(v); }
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void DeliveryPanel::ShowDebugInfo() {
    // The watchdog and the scheduler may both be absent: the first then shows as 0, the second as
    // "is lock".
    ISpecialOrderWatchdog* watchdog = Presence<ISpecialOrderWatchdog>::Get();
    if (debugTime)
        debugTime->text = "creatTime:  " + Shortest(SpecialOrderTimes::CreatTime()) + "       recreatTime; " +
                          Shortest(watchdog ? watchdog->RecreatTime() : 0.f);
    if (isCreat)
        isCreat->text = "1 mean isCreat: " + std::to_string(Prefs::IsCreat()) + "     creatLevel: " +
                        std::to_string(Prefs::CreatLevel());
    if (canCreat) {
        if (ISpecialOrderScene* orders = Presence<ISpecialOrderScene>::Get())
            canCreat->text = std::string("canCreat: ") + TrueFalse(orders->CanCreat()) + "      isCreat: " +
                             TrueFalse(orders->IsCreat());
        else
            canCreat->text = "is lock";
    }
}

}  // namespace game
