// snackyard-sim: runs the game without a window at a fixed frame time, as fast as the CPU
// allows; the bot can play it through the joystick. See --help.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "SimOptions.h"
#include "app/BuildId.h"
#include "bot/run/PacingChart.h"
#include "bot/run/Replay.h"
#include "bot/run/HeadlessRun.h"
#include "engine/clock/Clock.h"
#include "engine/log/Log.h"
#include "engine/log/ProgramErrors.h"
#include "engine/store/DataLock.h"
#include "engine/store/Files.h"
#include "engine/store/WriteBehind.h"
#include "sdk/app/AppEvents.h"
#include "sdk/app/LocalServices.h"

namespace {

// What was printed on standard output reached it: a full disk or a closed pipe there is
// a failed run, not a quiet success.
bool OutputWritten() {
    std::cout.flush();
    if (std::cout) return true;
    std::cerr << "snackyard-sim: standard output could not be written (the state dump or progress lines are lost)\n";
    return false;
}

// Plays a recorded game and compares where it ends with where the recording ended.
int PlayReplay(const sim::SimOptions& o) {
    bot::Replay replay;
    std::string error;
    if (!bot::ReadReplay(o.replay, SNACK_BUILD_ID, replay, &error)) {
        std::cerr << "snackyard-sim: replay refused: " << error << "\n";
        return 1;
    }
    namespace fs = std::filesystem;
    std::string dir = o.dataDir;
    std::error_code ec;
    const bool scratch = dir.empty();
    if (scratch) {
        std::string pattern = (fs::temp_directory_path() / "snackyard-replay-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::cerr << "snackyard-sim: cannot make a folder to play the replay in\n";
            return 1;
        }
        dir = pattern;
    } else if (fs::exists(dir, ec) && !fs::is_empty(dir, ec)) {
        std::cerr << "snackyard-sim: a replay plays in a fresh folder; " << dir << " is not empty\n";
        return 2;
    }
    nlohmann::ordered_json end;
    const bool played = bot::PlayReplay(replay, dir, end, &error);
    if (scratch) fs::remove_all(dir, ec);
    if (!played) {
        std::cerr << "snackyard-sim: " << error << "\n";
        return 1;
    }
    if (o.dumpState) std::cout << end.dump(2) << "\n";
    if (!OutputWritten()) return 1;
    const std::string diff = bot::FirstDifference(replay.endDump, end);
    std::cerr << "snackyard-sim: replay of " << replay.frames.size() << " frames (" << end["time"].get<double>()
              << " s of game time) from build " << replay.start.build << ": "
              << (diff.empty() ? "ends in the recorded state" : "ends elsewhere than recorded; first at " + diff)
              << "\n";
    return diff.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = sim::ParseSimOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    const sim::SimOptions& o = *options;

    if (o.quiet) engine::Log::SetConsoleEnabled(false);
    if (!o.replay.empty()) return PlayReplay(o);
    bot::RunSettings s;
    s.scene = o.scene;
    s.fps = o.fps;
    s.seed = o.seed;
    s.dataDir = o.dataDir;
    s.autoplay = o.autoplay;
    s.claimOffline = o.claimOffline;
    if (!o.systemClock) s.startTime = engine::Clock::Parse(o.startTime);

    // The outside services write into this run's data folder; one copy of the game per folder.
    if (!o.dataDir.empty()) engine::Files::SetPersistentDataPath(o.dataDir);
    sdk::UseLocalServices({});
    std::string error;
    bool notData = false;
    if (!engine::DataFolderLock::LockPersistentDataFolder(&error, &notData)) {
        std::cerr << "snackyard-sim: " << error << "\n";
        return notData ? 2 : 1;
    }
    sdk::UseLocalServices({});

    bot::HeadlessRun run(s);
    if (!run.Open(&error)) {
        std::cerr << "snackyard-sim: " << error << "\n";
        return 1;
    }
    if (o.traceBot && run.bot()) run.bot()->SetTrace(&std::cerr);
    if (o.stickOnly && run.bot()) run.bot()->SetTapsPanels(false);
    std::function<void(bot::HeadlessRun&)> minute;
    if (o.progress) minute = [](bot::HeadlessRun& r) { std::cout << r.ProgressLine() << std::endl; };
    // Fault injection for the kill tests: SNACKYARD_KILL_AT_SECOND=s kills the process with
    // SIGKILL once the run has played s seconds of game time (the save writer may be in
    // the middle of that frame's files then), a moment chosen by the game's progress
    // rather than by the machine's speed.
    if (const char* at = std::getenv("SNACKYARD_KILL_AT_SECOND")) {
        const double second = std::atof(at);
        if (second > 0 && second < o.seconds) {
            run.Advance(second, minute);
            ::kill(::getpid(), SIGKILL);
        }
    }
    if (o.chart.empty()) {
        run.Advance(o.seconds, minute);
    } else {
        // One sample per second of game time, and one at the end.
        bot::PacingChart chart;
        chart.Sample(run);
        const long frames = std::lround(o.seconds * o.fps);
        for (long done = 0; done < frames;) {
            const long n = std::min<long>(o.fps, frames - done);
            run.Advance(static_cast<double>(n) / o.fps, minute);
            done += n;
            chart.Sample(run);
        }
        std::string title = "Pacing of " + (o.scene.empty() ? std::string("the boot flow") : o.scene) +
                            (o.autoplay ? " played by the bot" : "") + ", seed " + std::to_string(o.seed);
        std::string why;
        if (!chart.Write(o.chart, title, &why)) {
            std::cerr << "snackyard-sim: the chart was not written: " << why << "\n";
            return 1;
        }
    }
    // The run is over: the game hears that it quits (the play-time report goes out).
    sdk::AppEvents::NotifyQuit();

    if (o.dumpState) std::cout << run.Dump().dump(2) << "\n";
    engine::WriteBehind::Flush();
    // The game could not go on (a restaurant that cannot be loaded); the reason was printed.
    if (!engine::ProgramErrors::FirstStop().empty()) return 1;
    // The run played, but what it should have left on disk is not all there (a write that
    // failed and was made good later is no loss).
    if (const auto lost = engine::Files::StillUnwritten(); !lost.empty()) {
        std::cerr << "snackyard-sim: " << lost.size() << (lost.size() == 1 ? " file was" : " files were")
                  << " not written; first: " << engine::ProgramErrors::FirstNotWritten() << "\n";
        return 1;
    }
    return OutputWritten() ? 0 : 1;
}
