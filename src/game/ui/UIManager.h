#pragma once
// The head-up display of a restaurant scene.
#include "engine/core/Component.h"
#include "game/state/StateHooks.h"

namespace game {

class UIManager : public engine::Component, public IHud {
public:
    inline static engine::Ref<UIManager> instance;

    int allNumber = 21;
    int lockNumber = 0;
    float progressTime = 0.f;

    void Awake() override;
    void OnDestroy() override;

    void ChangeMoney() override;
    void ProgressValue() override;
    int GetLockNumber() const override { return lockNumber; }
    void SetLockNumber(int n) override { lockNumber = n; }
    void MoveStar();
};

}  // namespace game
