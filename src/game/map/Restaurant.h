#pragma once
// What a restaurant scene says once and the game works out from it at load, so that a
// restaurant made from another (a scene variant of restaurant 1) lists only what differs:
//
//   - prices: every station price and player/staff upgrade price is the scene's times
//     `priceFactor`, to the nearest 10 (a half to the even ten), so restaurant 2 at 1.5 costs
//     restaurant 1's prices half as much again. Advertisement (-1), free (0) and the "max"
//     mark (9999) stay. Stations listed in `fixedPrices` keep the prices the scene gives them:
//     that is how a variant prices one station on purpose.
//   - the unlock chain: a station with a `StationAfter` goes right after the station it names,
//     and the stations that followed that one follow the new station instead.
//   - the number of stations: the HUD's `allNumber` (the 100 % of the progress bar).
//
// The component sits on the restaurant's first root object, so it runs before any other
// component of the scene wakes; prices are first read at Start.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/state/StageType.h"

namespace engine {
class World;
}

namespace game {

class Restaurant : public engine::Component {
public:
    float priceFactor = 1.f;
    std::vector<engine::Ref<engine::GameObject>> fixedPrices;

    void Awake() override;
    void Describe(engine::Describer& d) override;

    // Everything above, over the objects below `roots` (a scene built but not yet awake).
    void Apply(const std::vector<engine::GameObject*>& roots) const;

    // A price of the scene times `factor` as described above.
    static int ScaledPrice(int price, float factor);
    // The stations (stage nodes) below `roots`.
    static int CountStations(const std::vector<engine::GameObject*>& roots);
    // The number of stations of restaurant scene `sceneName` ("Game_2"), read from its file
    // once per run; 0 when the scene cannot be read (the message goes to the log).
    static int StationsOf(engine::World& world, const std::string& sceneName);
};

// On a station inserted into the unlock chain: see Restaurant.
class StationAfter : public engine::Component {
public:
    StageType after = StageType::HRUP;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
