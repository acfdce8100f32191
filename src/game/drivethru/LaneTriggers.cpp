/*
 * Handles cars reaching three points of the drive-thru lane. The stop merely raises the window's
 * carIsWait flag, while the corner and the end act directly on the car.
 */
#include "game/drivethru/LaneTriggers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "game/common/Tags.h"
#include "game/drivethru/DriveCarCounterController.h"

namespace game {

bool IsCar(const engine::Collider& other) { return other.CompareTag(Tags::Car) || other.CompareTag(Tags::VIPCar); }

void CarStopTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsCar(other)) return;
    if (DriveCarCounterController* window = DriveCarCounterController::Instance.get()) window->carIsWait = true;
}

void ChangeCarForward::OnTriggerEnter(engine::Collider& other) {
    if (!IsCar(other)) return;
    engine::Transform* car = other.gameObject()->transform();
    // Snapping to the corner drops any overshoot, so the next leg starts on the lane's line.
    car->SetPosition(transform()->position());
    float turn = isLeft ? -90.f : 90.f;
    // Multiplied from the left, the turn is about the world's up axis: heading 0 becomes -90 with
    // isLeft, otherwise 90.
    car->SetRotation(engine::AngleAxis(turn, engine::Vec3::up) * car->rotation());
}

void CarEndTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsCar(other)) return;
    engine::GameObject* car = other.gameObject();
    car->transform()->SetParent(nullptr);
    engine::ObjectPool::Instance().PushObj(car->name, car);
}

}  // namespace game
