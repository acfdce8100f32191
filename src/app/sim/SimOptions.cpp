#include "SimOptions.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <regex>

#include "engine/clock/Clock.h"

namespace sim {

std::optional<SimOptions> ParseSimOptions(int argc, char** argv, int& exitCode) {
    SimOptions o;
    CLI::App app{"snackyard-sim: plays Snackyard without a window, at a fixed frame time"};
    app.add_option("--scene", o.scene, "scene to open (Game_1, Map, ...); default: the boot flow");
    app.add_option("--seconds", o.seconds, "game time to simulate, in seconds")->check(CLI::PositiveNumber);
    app.add_option("--fps", o.fps, "frames per simulated second")->check(CLI::Range(1, 1000));
    app.add_option("--seed", o.seed, "seed of the random generator");
    app.add_option("--data-dir", o.dataDir, "folder for the save file and preferences");
    app.add_flag("--autoplay", o.autoplay, "let the bot play through the joystick");
    app.add_flag("--progress", o.progress, "print a line per simulated minute");
    app.add_flag("--dump-state", o.dumpState, "print the game state as JSON at the end");
    app.add_flag("--quiet", o.quiet, "do not print the game's log");
    app.add_flag("--trace-bot", o.traceBot, "with --autoplay: print a line per goal the bot starts");
    app.add_option("--start-time", o.startTime, "local clock at the start, \"YYYY-MM-DD HH:MM:SS\"");
    app.add_flag("--system-clock", o.systemClock, "use the real clock instead of --start-time");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::cerr << "snackyard-sim: " << e.what() << "\n\n" << app.help();
        exitCode = 2;
        return std::nullopt;
    }
    if (!o.scene.empty() && !std::regex_match(o.scene, std::regex("[A-Za-z0-9_]+"))) {
        std::cerr << "snackyard-sim: --scene takes a scene name of letters, digits and _\n\n" << app.help();
        exitCode = 2;
        return std::nullopt;
    }
    if (!o.systemClock && !engine::Clock::Parse(o.startTime)) {
        std::cerr << "snackyard-sim: --start-time must look like \"2026-01-01 12:00:00\"\n\n" << app.help();
        exitCode = 2;
        return std::nullopt;
    }
    exitCode = 0;
    return o;
}

}  // namespace sim
