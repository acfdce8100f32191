#pragma once
// Small shared helpers: root objects of the active scene, and time stamps for analytics.
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

struct CommonTools {
    using DateTime = std::chrono::system_clock::time_point;

    // First root object of the active scene named `name` (objects kept across scene
    // loads are not searched), or nullptr.
    static engine::GameObject* FindSceneRoot(const std::string& name);

    // Whole seconds from 1970-01-01 00:00 universal time to `time`, truncated toward zero:
    // the usual seconds-since-epoch value.
    static int64_t ConvertTimeStamp(DateTime time);
    // The epoch plus `stamp` seconds.
    static DateTime ConvertDateTime(int64_t stamp);
    static DateTime DefaultDateTime();
    static int64_t DefaultTimeStamp();  // 0
    // Same local calendar day (year, month and day).
    static bool IsSameDay(DateTime l, DateTime r);
};

}  // namespace game
