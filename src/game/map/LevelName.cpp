/*
 * Maps restaurant numbers, enum values and scene names onto each other; input outside the range
 * gives an empty string, nullopt or 0.
 */
#include "game/map/LevelName.h"

namespace game {

std::string LevelSceneName(LevelName name) {
    const int v = static_cast<int>(name);
    if (v < 0 || v >= kLevelNameCount) return std::string();
    return "Game_" + std::to_string(v + 1);
}

std::optional<LevelName> LevelOfRestaurant(int number) {
    if (number < 1 || number > kLevelNameCount) return std::nullopt;
    return static_cast<LevelName>(number - 1);
}

int RestaurantNumber(const std::string& sceneName) {
    // Whole names are compared, so "Game_03" and "Game_12" both give 0.
    for (int n = 1; n <= kLevelNameCount; ++n)
        if (sceneName == "Game_" + std::to_string(n)) return n;
    return 0;
}

}  // namespace game
