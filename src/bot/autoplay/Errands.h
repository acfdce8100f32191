#pragma once
// Taps a player makes beside playing the restaurant: taking the offline-earnings offer, and
// the map (leaving for it, opening or entering a restaurant there). Each is one tap on a
// button that is on screen and usable, as a finger would.
#include "engine/core/World.h"

namespace game {
class OffLineRewardUI;
}

namespace bot {

// The offline-earnings popup of the scene, whether it is open or not (null when the scene
// has none).
game::OffLineRewardUI* OffLinePopup(engine::World& world);
// Taps "Claim" when the popup is open and the button shows; true when it paid.
bool ClaimOffLineOffer(engine::World& world);

}  // namespace bot
