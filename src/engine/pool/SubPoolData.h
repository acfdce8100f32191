#pragma once
// The parked objects of one pool key. Objects wait hidden under a holder object named
// "pool:" + the key object's name, and are handed out oldest first.
#include <cstddef>
#include <deque>

#include "engine/core/GameObject.h"

namespace engine {

class SubPoolData {
public:
    // Makes the holder under `poolRoot` and parks `obj` as the first object of the key.
    SubPoolData(GameObject* obj, GameObject* poolRoot);

    Ref<GameObject> fatherObj;
    std::deque<Ref<GameObject>> SubPoolList;  // oldest first

    // Hides the object, appends it and makes it a child of the holder. An object that is
    // already parked here is not parked a second time.
    void PushObj(GameObject* obj);
    // The oldest parked object, removed from the list, shown and detached from any parent;
    // nullptr when none is left. Parked objects destroyed meanwhile are skipped.
    GameObject* GetObj();
    // GetObj in two steps, so that the pool can set a reused object up while it is hidden:
    // Take removes the oldest living parked object from the list (nullptr when none is left),
    // Show gives it to the running scene, shows it and detaches it.
    GameObject* Take();
    static void Show(GameObject* obj);

    // Living parked objects.
    size_t Count() const;
};

}  // namespace engine
