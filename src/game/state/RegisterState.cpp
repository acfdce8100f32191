/*
 * Enters GameManager in the shared component registry under the name scenes use.
 */
#include "game/state/RegisterState.h"

#include "engine/core/ComponentRegistry.h"
#include "game/state/GameManager.h"

namespace game {

void RegisterStateComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<GameManager>("GameManager");
}

}  // namespace game
