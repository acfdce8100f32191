#pragma once
// The game's log: plain text lines through spdlog. Tests capture the lines with LogCapture.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct Log {
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);
    // An error of the program itself (see ProgramErrors.h): on standard error even while the
    // console is silenced; `console` false passes it to the captures alone (a repeat).
    static void ProgramError(const std::string& text, bool console = true);
    // Silences the console (the headless runner's --quiet, benchmarks); captures still see lines.
    static void SetConsoleEnabled(bool on);
};

// While alive, every line written to the log is also kept here.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(const std::string& fragment) const;
    size_t Count(const std::string& fragment) const;
    void Clear();

    void Add(LogLevel level, const std::string& text);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace engine
