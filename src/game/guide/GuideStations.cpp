#include "game/guide/GuideStations.h"

namespace game {

// The drive-thru's stations read here are joined in with the drive-thru itself.
int GuideStations::PackingTableBurgers() { return 0; }
int GuideStations::PackingTablePackages() { return 0; }
int GuideStations::WindowPackages() { return 0; }

}  // namespace game
