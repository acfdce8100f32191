/*
 * Hands out one shared logger, built on the first call under a lock, and drops messages while its
 * switch is off.
 */
#include "game/ads/LoggerW.h"

#include <memory>
#include <mutex>

#include "engine/log/Log.h"

namespace game {

LoggerW& LoggerW::Instance() {
    static std::mutex mutex;
    static std::unique_ptr<LoggerW> instance;
    std::lock_guard<std::mutex> lock(mutex);
    if (!instance) instance.reset(new LoggerW());
    return *instance;
}

void LoggerW::Log(const std::string& message) {
    if (on_) engine::Log::Info(message);
}

}  // namespace game
