#pragma once
// A plain scene loader: at once with a follow-up action, or in the background with the
// progress raised on the event bus as "loading" every frame until the load is done. The
// game's own scene changes (HUD, map, boot) use the scene manager directly.
#include <functional>
#include <string>

#include "game/common/Singletons.h"

namespace game {

class SceneMgr : public BaseManager<SceneMgr> {
public:
    // Loads `name` at once, then runs `action` (when set). A scene that cannot be loaded
    // is logged by the scene manager and the action does not run.
    void LoadScene(const std::string& name, std::function<void()> action = nullptr);
    // Loads `name` in the background; each frame until done raises "loading" with the
    // progress (0..1).
    void LoadScenceAsy(const std::string& name);

private:
    friend class BaseManager<SceneMgr>;
    SceneMgr() = default;
};

}  // namespace game
