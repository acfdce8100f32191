#include "game/common/SceneMgr.h"

#include <memory>

#include "engine/core/Routine.h"
#include "engine/events/EventBus.h"
#include "engine/scene/SceneManager.h"

namespace game {

namespace {

// Runs the background loads' frame loops; kept across scene loads so that the load it
// waits for does not end it.
class SceneMgrDriver : public SingleAutoMono<SceneMgrDriver> {
public:
    engine::Routine Follow(std::shared_ptr<engine::AsyncOperation> op) {
        co_await engine::WaitUntil([&] { return op->isDone; }, [&] {
            engine::EventBus::Instance().Raise("loading", static_cast<float>(op->progress));
        });
    }
};

}  // namespace

void SceneMgr::LoadScene(const std::string& name, std::function<void()> action) {
    if (engine::SceneManager::LoadScene(name) && action) action();
}

void SceneMgr::LoadScenceAsy(const std::string& name) {
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(name);
    if (op->isDone) return;  // refused at once (the scene manager logged why)
    if (SceneMgrDriver* driver = SceneMgrDriver::GetInstance()) driver->StartCoroutine(driver->Follow(op));
}

}  // namespace game
