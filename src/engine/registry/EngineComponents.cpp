/*
 * Hands one call on to the registration functions of six engine areas, one after another, and
 * keeps no state itself; a new area's registration call belongs in this list.
 */
#include "engine/registry/EngineComponents.h"

#include "engine/anim/RegisterAnim.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/nav/NavMarkers.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/ui/RegisterUi.h"
#include "engine/visual/RegisterVisual.h"

namespace engine {

void RegisterEngineComponents() {
    RegisterPhysicsComponents();
    RegisterNavComponents();
    RegisterVisualComponents();
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterUiComponents();
}

}  // namespace engine
