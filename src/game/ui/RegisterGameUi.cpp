#include "game/ui/RegisterGameUi.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIManager.h"

namespace game {

void RegisterGameUiComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<AudioManager>("AudioManager");
    r.Register<UIManager>("UIManager");
}

}  // namespace game
