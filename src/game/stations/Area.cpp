/*
 * Runs the pad where a standing player pays for a stage node's next level, either by draining
 * money or by asking for a rewarded video. The trigger callbacks set isSpend, and Update acts on
 * it in the mode chosen by isAdsUnlock. In money mode ProcessSpend books each frame's sum on both
 * the node and GameManager, and a fully paid price leads to the node's AreaUnlock; in
 * advertisement mode the reward callback leads there. Price and payment live in the node, so
 * SetSlide can redraw bar and label from it. Both purchases clear isSpend, so buying again takes a
 * fresh entry.
 */
#include "game/stations/Area.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Joystick.h"
#include "engine/tween/Tweens.h"
#include "game/stations/MoneyFollowPlayer.h"
#include "game/stations/StageManager.h"
#include "game/stations/StageNode.h"
#include "game/state/GameManager.h"
#include "game/state/Prefs.h"
#include "game/ui/AudioManager.h"
#include "sdk/ads/RewardedAds.h"

namespace game {

void Area::Describe(engine::Describer& d) {
    d("stageNode", stageNode)("slide", slide)("moneyText", moneyText)
        .State("isSpend", isSpend)
        .State("spendTimer", spendTimer)("countAnimSpeed", countAnimSpeed)
        .State("playerPos", playerPos)
        .State("animTimer", animTimer)
        .State("animBool", animBool)("moneyUnlock", moneyUnlock)("adsUnlock", adsUnlock)
        .State("isAdsUnlock", isAdsUnlock)
        .State("adsTimer", adsTimer)("startTone", startTone)
        .State("firstTrigger", firstTrigger);
}

// --- spending rate ---

float Area::CalcuSpeed(int needMoney) {
    // The shorter the step, the more steps ProcessSpend fits into one frame, so a large remainder
    // drains faster and slows down towards the end.
    if (needMoney > 300) return 0.0005f;
    if (needMoney > 200) return 0.005f;
    if (needMoney > 100) return 0.006f;
    if (needMoney > 50) return 0.007f;
    return 0.008f;
}

int Area::SpendCntNum(int needMoney, int currentSpendCnt, int playerMoney) {
    int total = currentSpendCnt;
    // With 64000 left and nothing taken yet, q is 20, total becomes 20 and the common step below
    // makes it 40. The next step has 63960 left, so q is 19 and the total is 40 + 19 + 19 = 78.
    // The needMoney / 160 limit holds the frame's sum down however many steps run.
    if (needMoney > 32000) {
        int q = needMoney / 3200;
        total = std::min(needMoney / 160, currentSpendCnt < q ? q : currentSpendCnt + q);
    }
    // At least 1, so that a small remainder still shrinks; the amount added stays within a
    // remainder of 1 or more, so the price is never overshot.
    total += std::max(1, needMoney / 3200);
    return std::min(total, playerMoney);
}

int Area::SpendCntNum(int needMoney, int currentSpendCnt) const {
    return SpendCntNum(needMoney, currentSpendCnt, PlayerMoney());
}

// The decimal is rounded, not cut: 12345 gives "12.3K" and 12999 gives "13.0K".
std::string Area::MoneyTextConvert(int money) {
    if (money < 10000) return std::to_string(money);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1fK", static_cast<double>(money) / 1000.0);
    return buf;
}

// --- helpers ---

int Area::PlayerMoney() { return GameManager::instance ? GameManager::instance->playerMoney : 0; }

bool Area::IsPlayer(engine::Collider& other) { return other.gameObject()->CompareTag("Player"); }

// The tone source belongs to AudioManager and is used by every pad, so each end of spending must
// put the raised pitch back.
void Area::ResetTone() {
    if (engine::AudioSource* tone = PadTone()) tone->pitch = startTone;
}

void Area::SetBar(float fraction) {
    if (!slide) return;
    engine::Vector3 scale = slide->localScale();
    scale.y = fraction * kSlideHeight;
    slide->SetLocalScale(scale);
}

void Area::ShowLabel(int money) {
    if (moneyText) moneyText->text = MoneyTextConvert(money);
}

void Area::ScaleTo(float s) {
    // Ends a running scale tween first, so that growing and shrinking do not both drive the pad's
    // scale.
    engine::DOKill(transform());
    engine::DOScale(transform(), s, kScaleTime);
}

engine::AudioSource* Area::PadTone() {
    AudioManager* audio = AudioManager::instance;
    return audio ? audio->levelUpAuidoSorce.get() : nullptr;
}

// --- lifecycle ---

void Area::Start() {
    StageNode* node = stageNode;
    isAdsUnlock = false;
    if (node && node->currentLevel >= 0 && node->currentLevel < static_cast<int>(node->nodeLevels.size()))
        isAdsUnlock = node->nodeLevels[static_cast<size_t>(node->currentLevel)].needMoney < -1;
    animBool = false;
    ResetTone();
    Invoke("SetSlide", 0.1f, [this] { SetSlide(); });
}

void Area::SetSlide() {
    StageNode* node = stageNode;
    if (!node) return;
    // Past the last level there is no price to show; bar and label stay as they are.
    if (static_cast<int>(node->nodeLevels.size()) - 1 < node->currentLevel) return;
    // A step priced 0 counts as paid, so the bar never reads 0/0.
    float fraction = node->currentMoney == 0
                         ? 1.f
                         : static_cast<float>(node->spentMoney) / static_cast<float>(node->currentMoney);
    SetBar(fraction);
    ShowLabel(node->currentMoney - node->spentMoney);
}

void Area::Update() {
    float dt = engine::Time::deltaTime();
    if (isAdsUnlock) UpdateAdsMode(dt);
    else UpdateMoneyMode(dt);
}

void Area::UpdateMoneyMode(float dt) {
    ProcessSpend();
    animTimer += dt;
    if (animTimer > kBillInterval && animBool) {
        // ProcessSpend returns early once the purse is empty and leaves animBool set, so the bills
        // and the tone are stopped here.
        if (PlayerMoney() == 0) {
            animBool = false;
            ResetTone();
            return;
        }
        MoneyAnim();
        animTimer = 0.f;
    }
}

void Area::UpdateAdsMode(float dt) {
    if (isSpend) {
        animTimer += dt;
        // The fill time is 1 s, so the timer serves directly as the bar's fraction.
        SetBar(animTimer);
        if (animTimer >= kAdsFillTime) {
            animTimer = 0.f;
            // isSpend stays set, so a player who remains on the pad fills the bar again and
            // triggers another request.
            RequestAds();
        }
        return;
    }
    adsTimer += dt;
    StageNode* node = stageNode;
    // The offer's clock runs only while nobody is spending here. At a currentMoney of -1 the pad
    // stays in advertisement mode, since ProcessSpend refuses that price.
    if (adsTimer >= kAdsOfferTime && node && node->currentMoney != -1) EndAdsUnlock();
}

// --- money mode ---

void Area::ProcessSpend() {
    StageNode* node = stageNode;
    if (!isSpend || !node || node->currentMoney == -1 || PlayerMoney() < 1) return;

    // spendTimer carries the time owed between frames. With 40 left (0.008 s per step), a timer at
    // 0 and a 0.02 s frame, it goes -0.02, -0.012, -0.004, 0.004: three steps, 3 units.
    spendTimer -= engine::Time::deltaTime();
    if (spendTimer > 0.f) return;

    int money = PlayerMoney();
    int cnt = 0;
    do {
        // cnt is not booked on the node until after the loop, so it has to be subtracted here.
        int remain = node->currentMoney - node->spentMoney - cnt;
        // Leaving here still pays the cnt gathered so far; a price that is already covered gives 0
        // and goes straight on to the unlock.
        if (cnt >= money || remain <= 0) {
            animBool = false;
            ResetTone();
            break;
        }
        countAnimSpeed = CalcuSpeed(remain);
        animBool = true;
        cnt = SpendCntNum(remain, cnt, money);
        spendTimer += countAnimSpeed;
    } while (spendTimer <= 0.f);

    // The same cnt goes to the node and out of the purse, and it exceeds neither the remaining
    // price nor the player's money.
    node->spentMoney += cnt;
    if (GameManager* gm = GameManager::instance.get()) gm->UseMoney(cnt);
    ShowLabel(std::max(0, node->currentMoney - node->spentMoney));
    SetSlide();
    ProcessSpendUnlock();
}

void Area::ProcessSpendUnlock() {
    StageNode* node = stageNode;
    if (!node || node->currentMoney - node->spentMoney > 0) return;
    // The unlock comes first, so that the bar and the table list are refreshed from the node as
    // AreaUnlock leaves it.
    node->AreaUnlock();
    isSpend = false;
    SetSlide();
    if (StageManager::instance) StageManager::instance->UpdateTableList();
    animBool = false;
    ResetTone();
}

// Only for show: the bill flies from the player to the pad, while the money itself is moved by
// ProcessSpend.
void Area::MoneyAnim() {
    if (engine::AudioSource* tone = PadTone()) {
        if (Prefs::Sound() == 0) tone->Play();
        // Rises even with the sound off: 0.7, 0.9, 1.1 and so on from the default startTone, until
        // ResetTone.
        tone->pitch += kToneStep;
    }
    engine::GameObject* player = world().FindWithTag("Player");
    StageManager* manager = StageManager::instance;
    if (!player || !manager || !manager->moneyPrefab) return;
    engine::GameObject* bill = world().Instantiate(manager->moneyPrefab, player->transform()->position(),
                                                  engine::QuatEuler(0.f, 90.f, 0.f));
    auto* follow = bill->AddComponent<MoneyFollowPlayer>();
    follow->height = 1.f;
    follow->target = transform();
}

// --- advertisement mode ---

void Area::SetAdsUnlock() {
    isAdsUnlock = true;
    if (adsUnlock) adsUnlock->SetActive(true);
    if (moneyUnlock) moneyUnlock->SetActive(false);
    // Both clocks restart, so the fill begins empty and the offer gets its full 30 s.
    animTimer = 0.f;
    adsTimer = 0.f;
    SetBar(0.f);
}

void Area::StartRandomAdsUnlock() {
    if (!adsUnlock || isSpend) return;
    SetAdsUnlock();
}

void Area::EndAdsUnlock() {
    isAdsUnlock = false;
    if (adsUnlock) adsUnlock->SetActive(false);
    if (moneyUnlock) moneyUnlock->SetActive(true);
    // Advertisement mode used the bar for its fill time, so the paid share has to be drawn again.
    SetSlide();
}

void Area::RequestAds() {
    sdk::IRewardedAds* ads = sdk::IRewardedAds::Get();
    if (!ads) return;
    // The video may finish after the pad is gone; the callback therefore holds a Ref and checks it
    // instead of using a bare this.
    engine::Ref<Area> self(this);
    ads->ShowRewardAds(sdk::RewardType::Upgrade, [self] {
        if (Area* pad = self.get()) pad->OnAdsWatched();
    });
}

void Area::OnAdsWatched() {
    StageNode* node = stageNode;
    // A reward that arrives after the level was bought some other way buys nothing more.
    if (node && node->currentLevel < static_cast<int>(node->nodeLevels.size())) node->AreaUnlock();
    isSpend = false;
    if (StageManager::instance) StageManager::instance->UpdateTableList();
    animBool = false;
    ResetTone();
    EndAdsUnlock();
}

// --- player on the pad ---

void Area::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    ScaleTo(1.2f);
    firstTrigger = true;
    engine::Log::Info("玩家进入");
}

void Area::OnTriggerStay(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    engine::Vector2 stick = engine::Joystick::Direction();
    // Compares the squared length, so the stick counts as released below a length of 0.00001.
    // Merely crossing the pad with the stick held spends nothing.
    if (glm::dot(stick, stick) >= 1e-10f) return;
    ScaleTo(1.f);
    playerPos = other.gameObject()->transform();
    // firstTrigger allows one start per entry. Without it, the next stay callback would set
    // isSpend again right after a purchase and start paying for the following level.
    if (firstTrigger) {
        isSpend = true;
        firstTrigger = false;
    }
}

void Area::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    ScaleTo(1.f);
    firstTrigger = false;
    // Money already paid stays in the node's spentMoney and counts on the next visit; an
    // unfinished advertisement fill is lost.
    isSpend = false;
    animBool = false;
    ResetTone();
    animTimer = 0.f;
    if (isAdsUnlock) SetBar(0.f);
}

}  // namespace game
