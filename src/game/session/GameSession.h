#pragma once
// The start of a game session: everything a game depends on outside its world starts from
// the same place every time. The stick is let go, the preferences are read from the data
// folder, the event bus forgets the listeners of the last session, the generator gets the
// seed, the local clock is pinned or follows the system, and every component type is
// registered by its scene name. The headless runner, the desktop game and the tests that
// build a restaurant all start this way, so they see the same game.
//
//     game::GameSession::Settings s;  s.seed = 7;  s.dataDir = dir;
//     game::GameSession::Start(world, s);     // or Start(world, 7): data folder as it is
//     world.Get<engine::SceneManager>().Load("Game_1");
#include <chrono>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace game {

class GameSession {
public:
    struct Settings {
        unsigned seed = 1;
        // The folder of the save and preference files; empty keeps the one chosen so far.
        std::string dataDir;
        // The local clock at the start, advancing with the world's unscaled time; unset: the
        // system clock.
        std::optional<std::chrono::system_clock::time_point> startTime;
    };

    // Makes `world` the current world and sets everything above up for it.
    static void Start(engine::World& world, const Settings& settings);
    // The same with the data folder as it is and the system clock.
    static void Start(engine::World& world, unsigned seed = 1);
};

}  // namespace game
