#include "game/ui/UIManager.h"

#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/tween/Tweens.h"
#include "game/common/Settings.h"
#include "game/state/GameManager.h"
#include "game/state/Prefs.h"

namespace game {

void UIManager::Describe(engine::Describer& d) {
    d("allNumber", allNumber)("money", money)("progress", progress)("progressSlider", progressSlider)
     ("progressText", progressText)("star", star)("creatStarPos", creatStarPos)("starTarget", starTarget)
     ("lockNumber", lockNumber)("progressTime", progressTime)("pointUI", pointUI);
}

void UIManager::Awake() {
    instance = this;
    Presence<IHud>::Set(this);
}

void UIManager::OnDestroy() {
    if (instance.get() == this) instance.Reset();
    Presence<IHud>::Clear(this);
}

void UIManager::Update() {
    HideProgress();
}

// --- money ---

void UIManager::ChangeMoney() {
    if (!money) return;
    int held = GameManager::instance ? GameManager::instance->playerMoney : 0;
    money->text = Settings::ChangeMoneyTxt(static_cast<float>(held), 2);
}

// --- unlock progress ---

int UIManager::ProgressPercent() const {
    if (allNumber == 0) return 0;
    return lockNumber * 100 / allNumber;
}

int UIManager::SliderPercent() const {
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
    if (SliderPercent() == 100 && Prefs::MapPoint() == 1 && pointUI) pointUI->SetActive(true);
}

void UIManager::MoveStar() {
    if (progress) progress->SetActive(true);
    progressTime += kProgressShowTime;
    int stars = allNumber == 0 ? 0 : 100 / allNumber;
    for (int i = 0; i < stars; ++i) CreatStar();
}

void UIManager::CreatStar() {
    if (!star || !creatStarPos) return;
    engine::Vector3 p = creatStarPos->position();
    engine::GameObject* copy = world().Instantiate(star, creatStarPos);
    copy->transform()->SetPosition(p);
    copy->SetActive(true);  // the template may be kept hidden in the scene
    float a = static_cast<float>(engine::Random::Range(-kStarScatter, kStarScatter));
    float b = static_cast<float>(engine::Random::Range(-kStarScatter, kStarScatter));
    engine::Vector3 target = starTarget ? starTarget->position() : p;

    auto sequence = engine::DOTween::Sequence();
    sequence->Append(engine::DOMove(copy->transform(), engine::Vector3(p.x + a, p.y + b, p.z), kStarScatterTime));
    sequence->Append(engine::DOMove(copy->transform(), target, kStarFlightTime)->SetEase(engine::Ease::InOutQuad));
    engine::Ref<UIManager> self(this);
    engine::Ref<engine::GameObject> landed(copy);
    sequence->OnComplete([self, landed] {
        if (UIManager* hud = self.get()) hud->ProgressValue(landed.get());
    });
}

void UIManager::ProgressValue(engine::GameObject* landedStar) {
    if (landedStar) world().Destroy(landedStar);
    SetProgressNumbers();
    if (SliderPercent() == 100 && Prefs::MapPoint() == 0) {
        if (pointUI) pointUI->SetActive(true);
        Prefs::SetMapPoint(1);
    }
}

void UIManager::HideProgress() {
    if (progressTime > 0.f) progressTime -= engine::Time::deltaTime();
    else if (progress) progress->SetActive(false);
}

}  // namespace game
