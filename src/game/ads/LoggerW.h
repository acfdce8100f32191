#pragma once
// A log writer that can be switched off: one shared instance, made on first use under a
// lock, on until Close().
#include <atomic>
#include <string>

namespace game {

class LoggerW {
public:
    static LoggerW& Instance();
    // Writes to the game's log while switched on.
    void Log(const std::string& message);
    void Open() { on_ = true; }
    void Close() { on_ = false; }
    bool IsOpen() const { return on_; }

private:
    LoggerW() = default;
    std::atomic<bool> on_{true};
};

}  // namespace game
