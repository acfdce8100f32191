/*
 * Turns the player's presence in a trigger into selling at the linked counter. Entering lights the
 * ring, standing still inside reports a seller and turns the player to the counter's `lookAtPos`,
 * and leaving withdraws the seller. Without a counter only the ring responds.
 */
#include "game/dining/SellingAreaController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"
#include "game/dining/CounterController.h"

namespace game {

void SellingAreaController::Describe(engine::Describer& d) {
    d("counterController", counterController)("greenCircle", greenCircle)("rotationSpeed", rotationSpeed);
}

void SellingAreaController::Set(CounterController* counter) {
    counterController.Reset(counter);
    greenCircle.Reset(gameObject()->GetComponentInChildren<engine::Animator>(true));
}

void SellingAreaController::Ring(bool on) {
    if (greenCircle) greenCircle->SetBool("On", on);
}

// Ends selling by the player here: only trigger colliders are switched off, so solid ones keep
// blocking, and the ring is left lit.
void SellingAreaController::CloseCollider() {
    for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>())
        if (c->isTrigger) c->SetEnabled(false);
    Ring(true);
}

void SellingAreaController::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(Tags::Player)) Ring(true);
}

void SellingAreaController::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag(Tags::Player)) return;
    // Only a player who stands still sells; walking about inside keeps selling going.
    if (engine::Joystick::Direction() != engine::Vector2(0.f, 0.f)) return;
    if (CounterController* counter = counterController.get()) {
        counter->SetSeller(true);
        if (engine::Transform* face = counter->lookAtPos.get()) {
            engine::Transform* player = other.transform();
            // The factor applies to the angle still left, so the turn slows as it nears the
            // target: at 0.1 per call, 90 degrees becomes 81, then 72.9.
            player->SetRotation(glm::slerp(player->rotation(), face->rotation(),
                                           rotationSpeed * engine::Time::deltaTime()));
        }
    }
}

void SellingAreaController::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag(Tags::Player)) return;
    CounterController* counter = counterController.get();
    // Withdraws the seller even if the player never stood still inside.
    if (counter) counter->SetSeller(false);
    // With the cashier hired the ring stays lit (its trigger was switched off under the player).
    if (!counter || !counter->hasStaff) Ring(false);
}

}  // namespace game
