#pragma once
// Taps a player makes beside playing a restaurant: taking the offline-earnings offer, and
// travelling by the map once a restaurant is complete (HUD map button, then on the map the
// next restaurant's "OPENANEWSTORE" bubble and its "OPEN" button, or the newest
// restaurant's panel and "ENTER"). Each is one tap on a button that is on screen and
// usable, as a finger would.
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

// The restaurant number the active scene shows (0 on the map and elsewhere).
int ActiveRestaurant(engine::World& world);
// Every station of the running restaurant is built.
bool RestaurantComplete(engine::World& world);

class Traveller {
public:
    // The last restaurant the bot opens (restaurants beyond it are left alone).
    void SetLastRestaurant(int n) { lastRestaurant_ = n; }
    // Looks around now and then and taps what travelling needs; true while travelling
    // (the stick should rest).
    bool Tick(engine::World& world);
    // True once after the active scene changed (the bot forgets its goal then).
    bool TakeSceneChange();
    int trips() const { return trips_; }

private:
    bool OnMap(engine::World& world);
    int sceneId_ = 0;
    bool sceneChanged_ = false;
    double nextLook_ = 0;
    int lastRestaurant_ = 3;
    int trips_ = 0;
};

}  // namespace bot
