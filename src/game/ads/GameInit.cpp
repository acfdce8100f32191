#include "game/ads/GameInit.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/log/ProgramErrors.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Files.h"
#include "engine/store/JsonText.h"
#include "game/state/Prefs.h"
#include "sdk/analytics/Analytics.h"

namespace game {

void GameInit::Describe(engine::Describer& d) { d("ForceEnterGameCd", ForceEnterGameCd).State("isNext", isNext); }

void GameInit::Awake() {
    sdk::Analytics::Current().Initialize();
    engine::Time::SetTargetFrameRate(60);
}

void GameInit::Start() {
    Invoke("DestroyAd", ForceEnterGameCd, [this] { DestroyAd(); });
#ifdef NDEBUG
    // Release builds keep the console quiet; debug builds leave it as the program set it.
    engine::Log::SetConsoleEnabled(false);
#endif
    StartCoroutine(Loading());
}

void GameInit::LoadNext() { isNext = true; }

void GameInit::DestroyAd() { isNext = true; }

std::string GameInit::BootSceneName() {
    const int n = Prefs::LoadingSceneAtBoot();
    const std::string name = "Game_" + std::to_string(n);
    if (engine::Assets::IsValidSceneName(name) && engine::Files::Exists(engine::Assets::ScenePath(name))) return name;
    // A damaged or outdated store must not keep the game from starting.
    engine::Log::ProgramError("\"LoadingScene\" is " + std::to_string(n) + ", but there is no restaurant scene " +
                              name + "; opening Game_1");
    return "Game_1";
}

engine::Routine GameInit::Loading() {
    Prefs::SetShowAnim(-1);
    const std::string name = BootSceneName();
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(name);
    op->allowSceneActivation = false;
    co_await engine::WaitUntil([&] { return op->isDone; }, [&] {
        if (op->progress >= 0.9 && isNext) op->allowSceneActivation = true;
    });
    // A restaurant that cannot be loaded would leave the loading bar standing at its end
    // for ever: the program says so, on standard error and in the window, and ends.
    if (!op->error.empty())
        engine::ProgramErrors::Report(engine::ProgramError::Kind::Stopped, engine::Assets::ScenePath(name),
                                      "snackyard: the restaurant " + name + " cannot be loaded (" +
                                          engine::CutForLog(op->error, 300) + "); the game cannot start");
}

}  // namespace game
