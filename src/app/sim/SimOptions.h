#pragma once
// Command line of the headless runner.
#include <optional>
#include <string>

namespace sim {

struct SimOptions {
    std::string scene;          // empty: the boot flow
    double seconds = 60;        // game time to simulate
    int fps = 60;
    unsigned seed = 1;
    std::string dataDir;        // empty: the default data folder
    bool autoplay = false;
    bool progress = false;
    bool dumpState = false;
    bool quiet = false;
    bool traceBot = false;
    bool stickOnly = false;
    bool claimOffline = false;
    std::string startTime = "2026-01-01 12:00:00";  // the local clock at the start
    bool systemClock = false;
    std::string replay;  // a replay file to play instead of a run of its own
};

// Parses argv. On --help prints the usage and sets `exitCode` to 0; on bad arguments
// prints what is wrong and the usage to standard error and sets it to 2. Returns the
// options when the run should go on.
std::optional<SimOptions> ParseSimOptions(int argc, char** argv, int& exitCode);

}  // namespace sim
