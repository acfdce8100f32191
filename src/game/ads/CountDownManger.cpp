/*
 * A repeating timer that asks the ads gateway for an interstitial whenever it runs out, with a
 * panel over its last seconds. Start hides the panel and schedules Init, which takes the period
 * from the gateway's pacing value and sets the flag that lets Update count. Timer takes up a
 * changed MaxTime only when a new round starts.
 */
#include "game/ads/CountDownManger.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/BaseAdsManager.h"
#include "game/common/Singletons.h"

namespace game {

void CountDownManger::Describe(engine::Describer& d) {
    d("countDown", countDown)("MaxTime", MaxTime)("OnUITime", OnUITime)
        .State("Timer", Timer)
        .State("CountDownFlag", CountDownFlag);
}

// A rejected copy never registers as the hook, and its Start, Update and OnDestroy return early,
// so it cannot disturb the kept one.
void CountDownManger::Awake() {
    if (!KeepFirst(instance, this, duplicate_)) return;
    Presence<ICountDownHook>::Set(this);
}

void CountDownManger::Start() {
    if (duplicate_) return;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    ShowPanel(false);
    Invoke("Init", kInitDelay, [this] { Init(); });
}

void CountDownManger::OnDestroy() {
    if (duplicate_) return;
    Presence<ICountDownHook>::Clear(this);
    if (instance.get() == this) instance.Reset();
}

// Reads INTER_ADS after the delay, so a value set in the meantime counts. An interval of 120 gives
// rounds of 121 s.
void CountDownManger::Init() {
    MaxTime = Timer = BaseAdsManager::INTER_ADS + 1.f;
    StartCountDown();
}

void CountDownManger::StartCountDown() {
    CountDownFlag = true;
    Timer = MaxTime;
    ShowPanel(false);
}

void CountDownManger::StopCountDown() {
    CountDownFlag = false;
    ShowPanel(false);
}

// Timer keeps running; only the length of the next round changes.
void CountDownManger::ReSetTime() {
    char line[64];
    std::snprintf(line, sizeof line, "CountDown Timer: %.2f", static_cast<double>(Timer));
    engine::Log::Info(line);
    MaxTime = BaseAdsManager::INTER_ADS + 1.f;
}

void CountDownManger::Update() {
    if (duplicate_) return;
    BaseAdsManager* ads = BaseAdsManager::INSTANCE.get();
    // The first two launches are left without interstitials.
    if (!ads || ads->GameStartNum <= kExemptLaunches || !CountDownFlag) return;
    Timer -= engine::Time::deltaTime();
    // The text drops the fraction, so 5.9 reads 5 and 0.4 reads 0. Starting below 6 gives each
    // figure from 5 to 0 a full second.
    if (Timer >= 0.f && Timer < kPanelTime) {
        ShowPanel(true);
        // With OnUITime at 5 the fill goes from 0 at Timer 5 to 1 at Timer 1; at 3 it is (5 - 3) /
        // 4 = 0.5. OnUITime must not be 1, which would make the divisor zero.
        if (engine::Image* fill = Fill()) fill->fillAmount = (OnUITime - Timer) / (OnUITime - 1.f);
        if (engine::Text* label = Label()) label->text = std::to_string(static_cast<int>(Timer));
    }
    if (Timer < 0.f) {
        if (engine::Text* label = Label()) label->text = std::to_string(0);
        ShowPanel(false);
        // No result is read back: the next round starts whether or not an ad came, so a refused
        // request is repeated only after a full period.
        ads->ShowNormalInterstitial();
        StartCountDown();
    }
}

engine::Text* CountDownManger::Label() const {
    if (!countDown) return nullptr;
    engine::Transform* t = countDown->transform()->Find("Image/CountDown");
    return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

engine::Image* CountDownManger::Fill() const {
    if (!countDown) return nullptr;
    engine::Transform* t = countDown->transform()->Find("Filled");
    return t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
}

// Update calls this every frame while the panel is up, so SetActive is reached only on a real
// change.
void CountDownManger::ShowPanel(bool show) {
    if (countDown && countDown->activeSelf() != show) countDown->SetActive(show);
}

}  // namespace game
