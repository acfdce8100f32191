/*
 * Checks that a scene can be travelled to and carries out the change as a routine spread over
 * several frames. Load polls the background operation once per frame and touches shared state only
 * after the new scene is ready.
 */
#include "game/ui/SceneChange.h"

#include "engine/events/EventBus.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Files.h"

namespace game {

bool SceneChange::Exists(const std::string& sceneName, std::string* why) {
    // Tested first, so that a path is only built from a valid name.
    if (!engine::Assets::IsValidSceneName(sceneName)) {
        if (why) *why = "\"" + sceneName + "\" is not a scene name";
        return false;
    }
    if (!engine::Files::Exists(engine::Assets::ScenePath(sceneName))) {
        if (why) *why = "there is no scene \"" + sceneName + "\"";
        return false;
    }
    return true;
}

engine::Routine SceneChange::Load(std::string sceneName, std::function<void(const std::string& why)> onFail) {
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(sceneName);
    if (!op) co_return;
    op->allowSceneActivation = false;
    while (op->progress < kReadyProgress) {
        // Finished while still below the ready mark means failure; without this test the loop
        // would wait forever.
        if (op->isDone) {
            engine::Log::Error("scene \"" + sceneName + "\" could not be loaded: " + op->error);
            if (onFail) onFail(op->error);
            co_return;
        }
        co_await engine::EndOfFrame();
    }
    // The new scene is built and checked (not yet awake): now the old one may let go.
    engine::ObjectPool::Instance().Clear();
    // Subscriptions made before this point are lost, including any made while the scene was
    // loading.
    engine::EventBus::Instance().Clear();
    co_await engine::Wait(kActivationDelay);
    op->allowSceneActivation = true;
}

}  // namespace game
