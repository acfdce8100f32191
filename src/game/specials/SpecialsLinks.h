#pragma once
// What the special customers need of the folders above them (see game/common/Presence.h).
//
// ICameraTour — implemented by BeginnersGuide, registered with Presence<ICameraTour>::Set.
//     MoveCamera(target, routine): the camera visits `target` and runs `routine` to its end
//     in the middle of the visit (a special customer has taken its place). The routine is
//     started by the guide, so it must hold its customer through a safe reference.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/common/Presence.h"

namespace game {

class ICameraTour {
public:
    virtual ~ICameraTour() = default;
    virtual void MoveCamera(engine::GameObject* target, engine::Routine routine) = 0;
};

}  // namespace game
