/*
 * Keeps one process-wide, mutex-guarded record of reported errors and passes each new text to the
 * log and the listeners. A report first updates the record under the lock, then logs and calls the
 * listeners once it is released. The query methods return copies taken under the same lock.
 */
#include "engine/log/ProgramErrors.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

namespace {

struct State {
    std::mutex mutex;
    std::set<std::string> said;
    std::map<int, ProgramErrors::Listener> listeners;
    int nextId = 1;
    int notWritten = 0;
    std::string firstNotWritten;
    std::string firstStop;
    std::set<std::string> notWrittenFiles;
};

// Built on first call, so it is ready even for a report made during static initialisation.
State& S() {
    static State s;
    return s;
}

}  // namespace

void ProgramErrors::Report(ProgramError::Kind kind, const std::string& file, const std::string& text) {
    State& s = S();
    std::vector<Listener> tell;
    {
        std::lock_guard<std::mutex> l(s.mutex);
        // Comes before the repeat check: one text reported for two files counts once in
        // notWritten, yet both files are listed.
        if (kind == ProgramError::Kind::NotWritten) s.notWrittenFiles.insert(file);
        if (!s.said.insert(text).second) {
            Log::ProgramError(text, false);
            return;
        }
        if (kind == ProgramError::Kind::NotWritten) {
            if (s.notWritten++ == 0) s.firstNotWritten = text;
        }
        if (kind == ProgramError::Kind::Stopped && s.firstStop.empty()) s.firstStop = text;
        // Copied so the callbacks run unlocked; the mutex is not recursive, and a listener calling
        // back into this class would otherwise deadlock.
        for (auto& [id, fn] : s.listeners) tell.push_back(fn);
    }
    Log::ProgramError(text);
    const ProgramError e{kind, file, text};
    for (auto& fn : tell) fn(e);
}

int ProgramErrors::Listen(Listener listener) {
    State& s = S();
    std::lock_guard<std::mutex> l(s.mutex);
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void ProgramErrors::Unlisten(int id) {
    State& s = S();
    std::lock_guard<std::mutex> l(s.mutex);
    s.listeners.erase(id);
}

int ProgramErrors::NotWrittenCount() {
    State& s = S();
    std::lock_guard<std::mutex> l(s.mutex);
    return s.notWritten;
}

std::string ProgramErrors::FirstNotWritten() {
    State& s = S();
    std::lock_guard<std::mutex> l(s.mutex);
    return s.firstNotWritten;
}

std::vector<std::string> ProgramErrors::NotWrittenFiles() {
    State& s = S();
    std::lock_guard<std::mutex> l(s.mutex);
    return {s.notWrittenFiles.begin(), s.notWrittenFiles.end()};
}

std::string ProgramErrors::FirstStop() {
    State& s = S();
    std::lock_guard<std::mutex> l(s.mutex);
    return s.firstStop;
}

// Listeners and nextId stay, so ids already handed out remain valid, while texts said before are
// announced again.
void ProgramErrors::Reset() {
    State& s = S();
    std::lock_guard<std::mutex> l(s.mutex);
    s.said.clear();
    s.notWritten = 0;
    s.firstNotWritten.clear();
    s.firstStop.clear();
    s.notWrittenFiles.clear();
}

}  // namespace engine
