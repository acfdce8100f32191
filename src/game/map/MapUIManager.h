#pragma once
// The restaurant map: one icon per restaurant (Level), the close button back to the
// restaurant the player came from, and the loading overlay with its door. Every way out of
// the map goes through ChangeLevel: the overlay comes down, "ShowAnim" = 1, and the scene
// loads in the background behind it (SceneChange), one load at a time.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "game/map/LevelName.h"

namespace game {

class Level;

class MapUIManager : public engine::Component {
public:
    inline static engine::Ref<MapUIManager> Instance;

    engine::Ref<engine::Button> mapClosedBtn;              // back to the game
    std::vector<engine::Ref<engine::GameObject>> lockBtn;    // per icon, its locked look
    std::vector<engine::Ref<engine::GameObject>> unlockBtn;  // per icon, its unlocked look
    std::vector<engine::Ref<Level>> levelDate;             // the icons, in restaurant order
    int unlockLevel = 0;                                   // copy of levelCount
    LevelName levelName = LevelName::Game_1;               // the scene chosen
    engine::Ref<engine::GameObject> loadingScenc;          // the loading overlay with the door

    static constexpr float kDoorDelay = 0.05f;
    static constexpr float kUnlockNumDelay = 0.5f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // Leaves the map for that restaurant; false (nothing done) while another load runs or
    // when the scene is not there.
    bool ChangeLevel(LevelName levelName);
    // The close button: back to "LoadingScene" (the newest restaurant when it names none).
    void GoBack();
    // The door at arrival, unless the map was entered straight from the boot loader.
    void OpenDoor();
    // Every icon locked, then restaurants 1 .. levelCount unlocked.
    void ShowUnlockNum();

    bool IsLoading() const { return loading_; }
    // The restaurant the close button returns to.
    static int ReturnRestaurant();

private:
    void LoadFailed(const std::string& why);
    bool loading_ = false;
};

}  // namespace game
