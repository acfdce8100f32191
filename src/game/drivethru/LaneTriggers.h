#pragma once
// The three triggers along the drive-thru lane; each reacts to a car (tag "Car" or
// "VIPCar") entering it.
//   CarStopTrigger   the stop in front of the window: the head car waits there.
//   ChangeCarForward a corner: the car is put on the corner and turned a quarter left or
//                    right.
//   CarEndTrigger    the end of the lane: the car goes back to the pool.
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

// A car of the drive-thru, by tag.
bool IsCar(const engine::Collider& other);

class CarStopTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

class ChangeCarForward : public engine::Component {
public:
    bool isLeft = false;
    void OnTriggerEnter(engine::Collider& other) override;
    void Describe(engine::Describer& d) override { d("isLeft", isLeft); }
};

class CarEndTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
