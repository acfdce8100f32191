#pragma once
// Runs an action after a delay without owning a component. The host is the active scene's
// root object "_DelayProcessor" (made on first use), so pending calls end with their scene.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class DelayProcessor : public engine::Component {
public:
    static constexpr const char* kHostName = "_DelayProcessor";

    // After `time` seconds of scaled game time, runs `action` if it is set.
    static void DelayProcess(float time, std::function<void()> action);
    // The same on this processor.
    void DelayProcessFunc(float time, std::function<void()> action);

private:
    engine::Routine Delay(float time, std::function<void()> action);
};

}  // namespace game
