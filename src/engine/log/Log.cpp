/*
 * Sends log lines to two places: a colour logger on standard error, which can be switched off, and
 * the captures registered at that moment. Captures join a shared list when constructed and leave
 * it when destroyed, and g_mutex guards that list while a line is handed round. Each capture
 * guards its own lines with a second mutex, taken after g_mutex during delivery.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

std::mutex g_mutex;
std::vector<LogCapture*> g_captures;
std::atomic<bool> g_console{true};

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("snackyard", sink);
        l->set_pattern("[%l] %v");
        return l;
    }();
    return *logger;
}

// Made before main, so that it outlives the exit handlers (the store's writer thread may
// still report a failed write while the program ends).
const bool g_loggerMade = (Logger(), true);

}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
    if (g_console.load()) {
        switch (level) {
            case LogLevel::Info: Logger().info(text); break;
            case LogLevel::Warning: Logger().warn(text); break;
            case LogLevel::Error: Logger().error(text); break;
        }
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    for (LogCapture* c : g_captures) c->Add(level, text);
}

void Log::ProgramError(const std::string& text, bool console) {
    // Write both prints the line and feeds the captures, so returning here keeps them from getting
    // it twice.
    if (console && g_console.load()) {
        Write(LogLevel::Error, text);
        return;
    }
    // With `console` true this is reached only while the console is silenced, so the error goes to
    // stderr directly, past spdlog.
    if (console) std::fprintf(stderr, "[error] %s\n", text.c_str());
    std::lock_guard<std::mutex> lock(g_mutex);
    for (LogCapture* c : g_captures) c->Add(LogLevel::Error, text);
}

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }
void Log::SetConsoleEnabled(bool on) { g_console = on; }


LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_captures.push_back(this);
}

LogCapture::~LogCapture() {
    // Waits for a delivery under way on another thread, so no writer is left calling Add on a
    // destroyed capture.
    std::lock_guard<std::mutex> lock(g_mutex);
    g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end());
}

void LogCapture::Add(LogLevel, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(text);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

size_t LogCapture::Count(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts lines, not occurrences: "ab" adds 1 for the line "ab ab". An empty fragment matches
    // every line.
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

}  // namespace engine
