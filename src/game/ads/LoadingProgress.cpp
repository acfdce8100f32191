/*
 * Plays a scripted loading bar: timed fill steps, not the real load progress, after which the boot
 * step is told to go on. FixedUpdate copies the bar's fill to the text, so the tween drives both.
 * Without a bar no sequence is made.
 */
#include "game/ads/LoadingProgress.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/GameInit.h"
#include "game/common/CommonTools.h"

namespace game {

void LoadingProgress::Describe(engine::Describer& d) { d("num", num)("fill", fill); }

void LoadingProgress::Awake() {
    engine::Transform* t = transform();
    // Unassigned parts are found by position: the first child is the bar, the second the text.
    if (!fill && t->childCount() > 0) fill = t->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    if (!num && t->childCount() > 1) num = t->GetChild(1)->gameObject()->GetComponent<engine::Text>();
}

void LoadingProgress::Start() {
    if (num) num->text = "0%";
    if (!fill) return;  // no bar: the boot's forced entry time lets the restaurant in
    fill->fillAmount = 0.f;
    sequence_ = engine::DOTween::Sequence();
    // The steps take 2, 1 and 1.5 s, 4.5 s in all, just under GameInit's default forced entry time
    // of 5 s.
    sequence_->Append(engine::DOFillAmount(fill, 0.3f, 2.f)->SetEase(engine::Ease::Linear));
    sequence_->Append(engine::DOFillAmount(fill, 0.98f, 1.f)->SetEase(engine::Ease::Linear));
    sequence_->Append(engine::DOFillAmount(fill, 1.f, 1.5f)->SetEase(engine::Ease::Linear));
    sequence_->SetTarget(gameObject());
    sequence_->OnComplete([] {
        if (engine::GameObject* root = CommonTools::FindSceneRoot("GameInit"))
            if (GameInit* init = root->GetComponent<GameInit>()) init->isNext = true;
    });
}

void LoadingProgress::FixedUpdate() {
    if (num && fill) num->text = Label(fill->fillAmount);
}

std::string LoadingProgress::Label(float fillAmount) {
    // Whole number, halves away from zero, thousands grouped with ",".
    long long v = std::llround(static_cast<double>(fillAmount) * 100.0);
    bool negative = v < 0;
    std::string digits = std::to_string(negative ? -v : v);
    std::string grouped;
    // A comma goes in where the count of digits left is a multiple of three: a fill of 12.5 gives
    // 1250 and "1,250". The sign is kept apart so that it is not counted as a digit.
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return "LOADING..." + std::string(negative ? "-" : "") + grouped + "%";
}

}  // namespace game
