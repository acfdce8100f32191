#pragma once
// What the last steps of the guide read of the drive-thru: the food waiting on the packing
// table, the packages made there, and the packages waiting at the window.
namespace game {

struct GuideStations {
    static int PackingTableBurgers();
    static int PackingTablePackages();
    static int WindowPackages();
};

}  // namespace game
