// snackyard-sim: runs the game without a window at a fixed frame time, as fast as the CPU
// allows; the bot can play it through the joystick. See --help.
#include <iostream>

#include "SimOptions.h"
#include "bot/run/HeadlessRun.h"
#include "engine/clock/Clock.h"
#include "engine/log/Log.h"
#include "engine/store/DataLock.h"
#include "engine/store/Files.h"
#include "engine/store/WriteBehind.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = sim::ParseSimOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    const sim::SimOptions& o = *options;

    if (o.quiet) engine::Log::SetConsoleEnabled(false);
    bot::RunSettings s;
    s.scene = o.scene;
    s.fps = o.fps;
    s.seed = o.seed;
    s.dataDir = o.dataDir;
    s.autoplay = o.autoplay;
    if (!o.systemClock) s.startTime = engine::Clock::Parse(o.startTime);

    // One copy of the game per data folder.
    if (!o.dataDir.empty()) engine::Files::SetPersistentDataPath(o.dataDir);
    std::string error;
    if (!engine::DataFolderLock::LockPersistentDataFolder(&error)) {
        std::cerr << "snackyard-sim: " << error << "\n";
        return 1;
    }
    bot::HeadlessRun run(s);
    if (!run.Open(&error)) {
        std::cerr << "snackyard-sim: " << error << "\n";
        return 1;
    }
    if (o.traceBot && run.bot()) run.bot()->SetTrace(&std::cerr);
    if (o.stickOnly && run.bot()) run.bot()->SetTapsPanels(false);
    std::function<void(bot::HeadlessRun&)> minute;
    if (o.progress) minute = [](bot::HeadlessRun& r) { std::cerr << r.ProgressLine() << "\n"; };
    run.Advance(o.seconds, minute);

    if (o.dumpState) std::cout << run.Dump().dump(2) << "\n";
    engine::WriteBehind::Flush();
    return 0;
}
