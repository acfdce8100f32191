#pragma once
// The restaurant scenes: Game_1 = 0 .. Game_11 = 10; the name of a value is the scene name,
// so restaurant N is LevelName(N - 1) and opens the scene "Game_N".
#include <optional>
#include <string>

namespace game {

enum class LevelName : int {
    Game_1 = 0,
    Game_2,
    Game_3,
    Game_4,
    Game_5,
    Game_6,
    Game_7,
    Game_8,
    Game_9,
    Game_10,
    Game_11,
};

inline constexpr int kLevelNameCount = 11;

// "Game_1" for Game_1; "" for a value outside the list.
std::string LevelSceneName(LevelName name);
// The value of restaurant `number` (1..11), or nullopt.
std::optional<LevelName> LevelOfRestaurant(int number);
// The restaurant number of a scene name ("Game_3" -> 3), or 0 when it names none.
int RestaurantNumber(const std::string& sceneName);

}  // namespace game
