/*
 * Enters four component types in the shared registry, each under a string spelled like its class,
 * so renaming a class leaves the registered string to be handled separately.
 */
#include "game/guide/RegisterGuide.h"

#include "engine/core/ComponentRegistry.h"
#include "game/guide/ArrowBob.h"
#include "game/guide/BeginnersGuide.h"
#include "game/guide/CameraMove.h"
#include "game/guide/CameraSafeArea.h"

namespace game {

void RegisterGuideComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<BeginnersGuide>("BeginnersGuide");
    r.Register<CameraMove>("CameraMove");
    r.Register<ArrowBob>("ArrowBob");
    r.Register<CameraSafeArea>("CameraSafeArea");
}

}  // namespace game
