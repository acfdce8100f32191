#pragma once
// The cleaning robot's station: the charger, the robot and the spot that opens the robot
// menu, kept hidden until the station level that holds an UnlockRobotNode is built.
// CleanerTrigger is that spot; it opens the menu once per visit when the player stands
// still on it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/ui/UiLinks.h"

namespace engine {
class Collider;
}

namespace game {

class CleanerNode : public engine::Component, public IRobotStation {
public:
    inline static engine::Ref<CleanerNode> instance;
    engine::Ref<engine::GameObject> child;  // the station, hidden until unlocked

    // Shows the station and the HUD's robot button.
    void Unlock() override;

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override { d("child", child); }
};

class CleanerTrigger : public engine::Component {
public:
    bool canTrigger = true;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void Describe(engine::Describer& d) override { d.State("canTrigger", canTrigger); }
};

}  // namespace game
