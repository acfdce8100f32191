/*
 * Shows the station through the guide's camera once, then unlocks it.
 */
#include "game/workforce/UnlockRobotNode.h"

#include "engine/core/GameObject.h"
#include "game/dining/DiningLinks.h"
#include "game/state/Prefs.h"
#include "game/ui/UiLinks.h"
#include "game/workforce/CleanerNode.h"

namespace game {

void UnlockRobotNode::Start() {
    IRobotStation* station = Presence<IRobotStation>::Get();
    // The flag is written only when a guide exists, so without one the showing stays due.
    if (ICameraShowcase* guide = Presence<ICameraShowcase>::Get(); guide && Prefs::RobotNodeTime() == 0) {
        CleanerNode* node = CleanerNode::instance.get();
        // Without a cleaner node or its child, the camera gets this node's own object.
        engine::GameObject* sight = node && node->child ? node->child.get() : gameObject();
        guide->MoveCameraSoon(sight);
        Prefs::SetRobotNodeTime(1);
    }
    // A restaurant without the robot's station has nothing to unlock.
    if (station) station->Unlock();
}

}  // namespace game
