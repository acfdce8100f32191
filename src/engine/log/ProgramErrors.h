#pragma once
// Errors of the program itself, as opposed to the game's own log: a save or preference
// file that cannot be written, a damaged file kept aside. They always reach standard error,
// whatever the log's console switch says, and whoever shows the player a notice listens
// here. Reports may come from any thread (saves are written off the main thread).
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ProgramError {
    enum class Kind {
        NotWritten,  // progress or preferences could not be stored: the run loses them
        KeptAside,   // a damaged file was moved aside and the game started afresh
        Stopped,     // the game cannot go on (a scene it must open cannot be loaded)
    };
    Kind kind = Kind::NotWritten;
    std::string file;  // the file concerned (for KeptAside: where the damaged file now is)
    std::string text;  // one line for a person
};

class ProgramErrors {
public:
    // Writes the line to standard error and tells the listeners. The same text is passed on
    // once only, so a save that fails every frame does not flood the terminal.
    static void Report(ProgramError::Kind kind, const std::string& file, const std::string& text);

    using Listener = std::function<void(const ProgramError&)>;
    static int Listen(Listener listener);  // returns an id for Unlisten
    static void Unlisten(int id);

    // Reports of the kind NotWritten since the start (or the last Reset).
    static int NotWrittenCount();
    // The first report of the kind NotWritten, empty when there was none.
    static std::string FirstNotWritten();
    // The files named by reports of the kind NotWritten.
    static std::vector<std::string> NotWrittenFiles();
    // The first report of the kind Stopped, empty when there was none: the program ends
    // with a non-zero exit once it has shown it.
    static std::string FirstStop();
    // Forgets what was reported (tests, a new run in the same process).
    static void Reset();
};

}  // namespace engine
