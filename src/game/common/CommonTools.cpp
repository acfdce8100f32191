/*
 * Finds root objects of the active scene by name and converts between clock time points and whole
 * epoch seconds, with both conversions measured from the same zero time point.
 */
#include "game/common/CommonTools.h"

#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace game {

engine::GameObject* CommonTools::FindSceneRoot(const std::string& name) {
    for (engine::GameObject* go : engine::SceneManager::GetRootGameObjects())
        if (go->name == name) return go;
    return nullptr;
}

int64_t CommonTools::ConvertTimeStamp(DateTime time) {
    // duration_cast truncates toward zero, also before the epoch.
    return std::chrono::duration_cast<std::chrono::seconds>(time - DefaultDateTime()).count();
}

CommonTools::DateTime CommonTools::ConvertDateTime(int64_t stamp) {
    return DefaultDateTime() + std::chrono::seconds(stamp);
}

CommonTools::DateTime CommonTools::DefaultDateTime() { return DateTime{}; }

int64_t CommonTools::DefaultTimeStamp() { return ConvertTimeStamp(DefaultDateTime()); }

// Both times become local calendar fields first, so 23:59 and 00:01 fall on different days though
// only two minutes apart. localtime_r writes into the caller's own struct, which keeps the two
// results separate.
bool CommonTools::IsSameDay(DateTime l, DateTime r) {
    std::time_t a = std::chrono::system_clock::to_time_t(l);
    std::time_t b = std::chrono::system_clock::to_time_t(r);
    std::tm ta{}, tb{};
    localtime_r(&a, &ta);
    localtime_r(&b, &tb);
    return ta.tm_year == tb.tm_year && ta.tm_mon == tb.tm_mon && ta.tm_mday == tb.tm_mday;
}

}  // namespace game
