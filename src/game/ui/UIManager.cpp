#include "game/ui/UIManager.h"

namespace game {

void UIManager::Awake() {
    instance = this;
    Presence<IHud>::Set(this);
}

void UIManager::OnDestroy() {
    if (instance.get() == this) instance.Reset();
    Presence<IHud>::Clear(this);
}

void UIManager::ChangeMoney() {}
void UIManager::ProgressValue() {}
void UIManager::MoveStar() {}

}  // namespace game
