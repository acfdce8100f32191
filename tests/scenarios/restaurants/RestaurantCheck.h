#pragma once
// The restaurant check: what every restaurant scene must hold for the game to play well,
// read from a built (not playing) restaurant. Each problem is one line naming the objects.
#include <string>
#include <vector>

#include "RestaurantWorld.h"

namespace restauranttest {

// Every check below, in this order.
std::vector<std::string> CheckRestaurant(BuiltRestaurant& r);

// Each station type at most once; the unlock chain from the entrance reaches every station.
std::vector<std::string> CheckStations(BuiltRestaurant& r);
// No two of the places that must not touch overlap on the floor: pick-up spots (machines,
// the packing table), selling spots (the counter's, the drive-thru window), special-order
// areas (where the special customer stands, as wide as the widest of them), pads (unlock and
// upgrade), boost spots and the queue's path. Places of one station may touch each other
// (the counter's desk and its selling spot), but never that station's upgrade pad.
std::vector<std::string> CheckOverlaps(BuiltRestaurant& r);
// Every pad and spot stands on the walkable floor.
std::vector<std::string> CheckOnFloor(BuiltRestaurant& r);
// A walking lane between the kitchen and the dining room: with every place of a full line
// taken (each customer a solid of its radius), a walker still gets from each food machine's
// and the trash box's staff spot to every table and to the special-order spot, by a way
// that is not much longer than on the empty floor.
std::vector<std::string> CheckLane(BuiltRestaurant& r);
// The free-level offer can run: the StartShowAreaAds marker comes out with a station, and a
// guide instance is there (the offer asks for one); the Restaurant component is on the first
// root object.
std::vector<std::string> CheckOfferAndSetup(BuiltRestaurant& r);

}  // namespace restauranttest
