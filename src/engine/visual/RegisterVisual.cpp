/*
 * Puts the visual component types into the shared ComponentRegistry, each under a string equal to
 * its class name; a new visual component needs its own include and its own Register line here to
 * be known along with the others.
 */
#include "engine/visual/RegisterVisual.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/visual/Camera.h"
#include "engine/visual/FaceCamera.h"
#include "engine/visual/FigureVisual.h"
#include "engine/visual/LabelVisual.h"
#include "engine/visual/MeshVisual.h"
#include "engine/visual/PileVisual.h"
#include "engine/visual/PoseVisual.h"

namespace engine {

void RegisterVisualComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Register<MeshVisual>("MeshVisual");
    r.Register<FigureVisual>("FigureVisual");
    r.Register<LabelVisual>("LabelVisual");
    r.Register<PoseVisual>("PoseVisual");
    r.Register<PileVisual>("PileVisual");
    r.Register<Camera>("Camera");
    r.Register<FaceCamera>("FaceCamera");
}

}  // namespace engine
