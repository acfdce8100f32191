/*
 * Runs the map screen: shortly after Start it opens the arrival door and sets the locked or
 * unlocked look of the icons, and later it leads the player out. GoBack picks a restaurant and
 * hands it to ChangeLevel, which starts a background load guarded by loading_. If that load fails,
 * LoadFailed undoes those steps so the map can be used again.
 */
#include "game/map/MapUIManager.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "game/map/Level.h"
#include "game/state/GameManager.h"
#include "game/state/Prefs.h"
#include "game/ui/SceneChange.h"
#include "game/ui/UiLinks.h"

namespace game {

void MapUIManager::Describe(engine::Describer& d) {
    d("mapClosedBtn", mapClosedBtn)("lockBtn", lockBtn)("unlockBtn", unlockBtn)("levelDate", levelDate)(
        "unlockLevel", unlockLevel)("levelName", levelName)("loadingScenc", loadingScenc);
}

void MapUIManager::Awake() { Instance = this; }

void MapUIManager::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
}

void MapUIManager::Start() {
    if (mapClosedBtn)
        mapClosedBtn->onClick.AddListener(this, [this] {
            GoBack();
            // Checked after GoBack, so the button stays usable when ChangeLevel refused and no
            // load is running.
            if (loading_ && mapClosedBtn) mapClosedBtn->interactable = false;
        });
    Invoke("OpenDoor", kDoorDelay, [this] { OpenDoor(); });
    Invoke("ShowUnlockNum", kUnlockNumDelay, [this] { ShowUnlockNum(); });
}

int MapUIManager::ReturnRestaurant() {
    int n = Prefs::LoadingSceneOnMap();
    if (n >= 1 && LevelOfRestaurant(n)) return n;
    // "LoadingScene" names no restaurant (0 on a map reached before any restaurant
    // stored itself): the newest one reached.
    const GameManager* gm = GameManager::instance.get();
    // The clamp keeps the result a valid restaurant: a levelCount of 0 gives 1, and 15 gives 11.
    return std::clamp(gm ? gm->levelCount : 1, 1, kLevelNameCount);
}

void MapUIManager::GoBack() {
    if (auto level = LevelOfRestaurant(ReturnRestaurant())) ChangeLevel(*level);
}

void MapUIManager::OpenDoor() {
    // Only an arrival through a scene change (1) has a closed door to open; -1 (just
    // booted) and 0 (opened directly) show none.
    if (Prefs::ShowAnim() != 1) return;
    // Only a door takes the overlay away again; without one it stays hidden.
    if (!loadingScenc || !loadingScenc->GetComponentInChildren<ILoadingDoor>(true)) return;
    loadingScenc->SetActive(true);
}

void MapUIManager::ShowUnlockNum() {
    for (auto& go : lockBtn)
        if (go) go->SetActive(true);
    for (auto& go : unlockBtn)
        if (go) go->SetActive(false);
    const GameManager* gm = GameManager::instance.get();
    unlockLevel = gm ? gm->levelCount : 0;
    // With levelCount 3, indexes 0 to 2 are unlocked. The size checks allow lists shorter than
    // levelCount.
    for (int i = 0; i < unlockLevel; ++i) {
        const auto k = static_cast<size_t>(i);
        if (k < lockBtn.size() && lockBtn[k]) lockBtn[k]->SetActive(false);
        if (k < unlockBtn.size() && unlockBtn[k]) unlockBtn[k]->SetActive(true);
    }
}

bool MapUIManager::ChangeLevel(LevelName target) {
    if (loading_) return false;  // a second tap while the first load runs
    const std::string scene = LevelSceneName(target);
    std::string why;
    // Tested before anything changes, so a missing scene leaves the overlay, the flag and loading_
    // as they were.
    if (!SceneChange::Exists(scene, &why)) {
        engine::Log::Warning("MapUIManager: " + why);
        return false;
    }
    loading_ = true;
    levelName = target;
    // The overlay is activated before the flag is written, because the door reads the flag when
    // enabled: a 1 already there would make it open instead of close. The 1 then tells the next
    // scene to open its door.
    if (loadingScenc) loadingScenc->SetActive(true);
    Prefs::SetShowAnim(1);
    StartCoroutine(SceneChange::Load(scene, [this](const std::string& reason) { LoadFailed(reason); }));
    return true;
}

void MapUIManager::LoadFailed(const std::string& why) {
    engine::Log::Error("MapUIManager: the restaurant could not be opened: " + why);
    loading_ = false;
    if (loadingScenc) loadingScenc->SetActive(false);
    // Back to 0, so the next attempt closes the door again rather than opening it.
    Prefs::SetShowAnim(0);
    if (mapClosedBtn) mapClosedBtn->interactable = true;
    for (auto& icon : levelDate)
        if (Level* l = icon.get()) l->SetButtonsUsable(true);
}

}  // namespace game
