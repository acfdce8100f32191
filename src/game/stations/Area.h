#pragma once
// An unlock pad: the spot where the player buys the next level of a stage node. Standing
// still on it drains money in quick steps (a bill flies in every 0.2 s with a rising
// tone) until the price is paid; in advertisement mode one second on the pad requests a
// rewarded video that buys the level instead.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/visual/LabelVisual.h"

namespace engine {
class AudioSource;
}

namespace game {

class StageNode;

class Area : public engine::Component {
public:
    engine::Ref<StageNode> stageNode;
    engine::Ref<engine::Transform> slide;        // fill bar: vertical scale 0 .. kSlideHeight
    engine::Ref<engine::LabelVisual> moneyText;  // remaining price
    bool isSpend = false;
    float spendTimer = 0.f;
    float countAnimSpeed = 0.1f;
    engine::Ref<engine::Transform> playerPos;
    float animTimer = 0.f;
    bool animBool = false;
    engine::Ref<engine::GameObject> moneyUnlock;  // look of a pad bought with money
    engine::Ref<engine::GameObject> adsUnlock;    // look of a pad bought by an advertisement
    bool isAdsUnlock = false;
    float adsTimer = 0.f;
    float startTone = 0.7f;
    bool firstTrigger = false;

    static constexpr float kSlideHeight = 1.6f;
    static constexpr float kBillInterval = 0.2f;    // one flying bill per this many seconds
    static constexpr float kAdsFillTime = 1.f;      // seconds on the pad per advertisement request
    static constexpr float kAdsOfferTime = 30.f;    // an unused offer goes back to money after this
    static constexpr float kScaleTime = 0.3f;       // the pad grows and shrinks over this
    static constexpr float kToneStep = 0.2f;        // pitch rise per flying bill

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

    // Bar and price label from the node.
    void SetSlide();
    // Advertisement mode, asked by the node for a level that only an advertisement buys.
    void SetAdsUnlock();
    // Advertisement mode for a while (the stage manager's offer of a free level); refused
    // while the player is spending here or when the pad has no advertisement look.
    void StartRandomAdsUnlock();
    // Back to money mode.
    void EndAdsUnlock();

    // Seconds per spending step for a remaining price.
    static float CalcuSpeed(int needMoney);
    // Running total of one frame's spending after one more step, capped by the player's money.
    int SpendCntNum(int needMoney, int currentSpendCnt) const;
    static int SpendCntNum(int needMoney, int currentSpendCnt, int playerMoney);
    // Price label: the plain number below 10000, else thousands with one decimal ("12.3K").
    static std::string MoneyTextConvert(int money);

    void ProcessSpend();
    void ProcessSpendUnlock();
    void MoneyAnim();

private:
    void UpdateMoneyMode(float dt);
    void UpdateAdsMode(float dt);
    void ResetTone();
    void SetBar(float fraction);
    void ScaleTo(float s);
    void ShowLabel(int money);
    void RequestAds();
    void OnAdsWatched();
    static int PlayerMoney();
    static engine::AudioSource* PadTone();
    static bool IsPlayer(engine::Collider& other);
};

}  // namespace game
