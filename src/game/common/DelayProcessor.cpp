/*
 * A static call finds or creates the host in the active scene and hands over to a coroutine on its
 * component, which waits and then runs the action.
 */
#include "game/common/DelayProcessor.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/common/CommonTools.h"

namespace game {

void DelayProcessor::DelayProcess(float time, std::function<void()> action) {
    engine::World* world = engine::World::Current();
    // Without a current world nothing can host the wait, so the action is dropped and never runs.
    if (!world) return;
    engine::GameObject* host = CommonTools::FindSceneRoot(kHostName);
    if (!host) host = world->CreateGameObject(kHostName);
    DelayProcessor* processor = host->GetComponent<DelayProcessor>();
    if (!processor) processor = host->AddComponent<DelayProcessor>();
    processor->DelayProcessFunc(time, std::move(action));
}

void DelayProcessor::DelayProcessFunc(float time, std::function<void()> action) {
    StartCoroutine(Delay(time, std::move(action)));
}

engine::Routine DelayProcessor::Delay(float time, std::function<void()> action) {
    co_await engine::Wait(time);
    if (action) action();
}

}  // namespace game
