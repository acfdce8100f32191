/*
 * Turns the command line of the headless runner into a SimOptions, or into an exit code when there
 * is nothing to run. The parser fills the struct over its default values, and then a chain of
 * checks covers ranges and combinations the parser was not told about. The first check that fails
 * goes through Refuse, which reports it and ends the parse. The caller therefore receives options
 * whose numbers, scene name and start time it can use without testing them again.
 */
#include "SimOptions.h"

#include "app/common/Cli.h"
#include <cmath>
#include <iostream>

#include "engine/clock/Clock.h"
#include "engine/scene/Assets.h"
#include "engine/store/Files.h"

namespace sim {

namespace {

// About four months of game time: far more than any test or benchmark plays, and small
// enough that the frame count stays exact.
constexpr double kMaxSeconds = 1e7;

// Sets the exit code and gives the empty result in one expression, so each check below can be a
// single return.
std::optional<SimOptions> Refuse(const CLI::App& app, const std::string& message, int& exitCode) {
    exitCode = appcli::Refuse(app, "snackyard-sim", message);
    return std::nullopt;
}

}  // namespace

std::optional<SimOptions> ParseSimOptions(int argc, char** argv, int& exitCode) {
    SimOptions o;
    CLI::App app{"snackyard-sim: plays Snackyard without a window, at a fixed frame time"};
    app.add_option("--scene", o.scene, "scene to open (Game_1, Map, ...); default: the boot flow");
    // The defaults in these help texts are typed by hand and must be kept in step with SimOptions;
    // the one for --start-time is built from the field itself.
    app.add_option("--seconds", o.seconds, "game time to simulate, in seconds (default 60)");
    app.add_option("--fps", o.fps, "frames per simulated second, 1 to 1000 (default 60)");
    app.add_option("--seed", o.seed, "seed of the random generator (default 1)");
    app.add_option("--data-dir", o.dataDir, "folder for the save file and preferences");
    app.add_flag("--autoplay", o.autoplay, "let the bot play through the joystick");
    app.add_flag("--progress", o.progress, "print a line per simulated minute (on standard output; the game's log goes to standard error)");
    app.add_flag("--dump-state", o.dumpState, "print the game state as JSON at the end (on standard output)");
    app.add_flag("--quiet", o.quiet, "do not print the game's log (errors of the program itself are still printed)");
    app.add_flag("--trace-bot", o.traceBot, "with --autoplay: print a line per goal the bot starts");
    app.add_flag("--stick-only", o.stickOnly,
                 "with --autoplay: the bot uses the stick alone (no taps on the upgrade panels)");
    app.add_flag("--claim-offline", o.claimOffline,
                 "tap \"Claim\" on the offline-earnings popup as soon as it shows");
    app.add_option("--start-time", o.startTime,
                   "local clock at the start, \"YYYY-MM-DD HH:MM:SS\" (default \"" + o.startTime + "\")");
    app.add_flag("--system-clock", o.systemClock, "use the real clock instead of --start-time");
    app.add_option("--chart", o.chart,
                   "draw the run's pacing (money, stations, customers, staff over game time) into this SVG file");
    auto* replay = app.add_option("--replay", o.replay,
                                  "play a replay recorded by snackyard --record, and say whether it ends in the "
                                  "recorded state (in a fresh --data-dir, or a temporary folder)");
    // excludes looks an option up by name and fails on one not yet added, so this loop has to
    // follow the add_option and add_flag calls it names. Options such as --data-dir and
    // --dump-state stay usable with a replay.
    for (const char* other : {"--scene", "--seconds", "--fps", "--seed", "--autoplay", "--start-time", "--system-clock", "--chart"})
        replay->excludes(other);
    if (int code = appcli::Parse(app, argc, argv, "snackyard-sim"); code >= 0) {
        exitCode = code;
        return std::nullopt;
    }
    // isfinite is needed for NaN, which would pass the two range tests because each comparison
    // with it is false.
    if (!std::isfinite(o.seconds) || o.seconds <= 0 || o.seconds > kMaxSeconds)
        return Refuse(app, "--seconds takes a number of seconds above 0 and at most " + appcli::PersonNumber(kMaxSeconds),
                      exitCode);
    // The lower bound matters beyond good sense: the runner divides by fps to get the length of a
    // chart step.
    if (o.fps < 1 || o.fps > 1000) return Refuse(app, "--fps takes a whole number from 1 to 1000", exitCode);
    if (!o.scene.empty() && !engine::Assets::IsValidSceneName(o.scene))
        return Refuse(app, "--scene takes a scene name of letters, digits and _", exitCode);
    // Parsed here just to validate it; the runner parses the text again when it sets up the run.
    // With --system-clock the text is not used, so it is not checked.
    if (!o.systemClock && !engine::Clock::Parse(o.startTime))
        return Refuse(app,
                      "--start-time takes a date and time of the years " + std::to_string(engine::Clock::kFirstYear) +
                          " to " + std::to_string(engine::Clock::kLastYear) + " that looks like \"2026-01-01 12:00:00\"",
                      exitCode);
    // The chart is written after the whole run, so an unusable path is refused now and not after
    // the simulation.
    if (std::string why; !o.chart.empty() && !engine::Files::IsWritableOutput(o.chart, &why))
        return Refuse(app, "--chart: " + why, exitCode);
    if (o.traceBot && !o.autoplay) return Refuse(app, "--trace-bot needs --autoplay", exitCode);
    if (o.stickOnly && !o.autoplay) return Refuse(app, "--stick-only needs --autoplay", exitCode);
    exitCode = 0;
    return o;
}

}  // namespace sim
