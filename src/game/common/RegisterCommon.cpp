/*
 * Makes DelayProcessor known to the component registry, so it can be looked up by name.
 */
#include "game/common/RegisterCommon.h"

#include "engine/core/ComponentRegistry.h"
#include "game/common/DelayProcessor.h"

namespace game {

void RegisterCommonComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<DelayProcessor>("DelayProcessor");
}

}  // namespace game
