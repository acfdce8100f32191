#pragma once
// Scenes by name: assets/scenes/NAME.json (names of letters, digits and '_').
//
// Loading replaces the active scene: the old scene's objects are destroyed (with their
// routines and timers), except root objects kept with DontDestroyOnLoad and objects that
// belong to no scene (made before the first scene). Objects made by code while a scene is
// active belong to it.
//
// A background load takes several frames: the file is read and checked, its prefabs are
// loaded, then its objects are built (hidden, not awakened) and progress stands at 0.9.
// While allowSceneActivation is false it waits there; once allowed, at the end of a frame,
// the old scene goes, the new one comes up (Awake, OnEnable), progress becomes 1, isDone
// is set and the scene-loaded listeners run. A scene with any problem is not loaded at
// all: the old scene stays, the message goes to the log and to the operation's `error`.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneDocument.h"

namespace engine {

struct Scene {
    std::string name;
    int id = 0;  // 0: no scene loaded yet
    bool IsValid() const { return id != 0; }
};

// The state of one background load, shared with whoever started it.
class AsyncOperation {
public:
    double progress = 0;               // 0..1; 0.9 once built and waiting for activation
    bool allowSceneActivation = true;  // false holds the loaded scene back at 0.9
    bool isDone = false;               // activated, or failed (then `error` is set)
    std::string sceneName;
    std::string error;
};

class SceneManager final : public WorldSystem {
public:
    using LoadedListener = std::function<void(const std::string& sceneName)>;

    explicit SceneManager(World& w);
    ~SceneManager() override;

    // At once: when called from outside the frame the new scene is up on return; when
    // called by a component during a frame it is built at once and brought up at the end
    // of that frame (the caller's own scene is still running until then). False, with the
    // message logged, when the scene cannot be loaded; nothing changes then.
    bool Load(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name);
    Scene Active() const { return Scene{activeName_, activeId_}; }
    // Root objects of the active scene (not the ones kept across loads).
    std::vector<GameObject*> ActiveRoots() const;
    // Runs after every scene comes up (after Awake/OnEnable, before Start). With an
    // owner, the listener is dropped when the owner is destroyed.
    int AddLoadedListener(LoadedListener fn, Component* owner = nullptr);
    void RemoveLoadedListener(int id);
    // Keeps a root object (and everything below it) across scene loads.
    void KeepOnLoad(GameObject* go);
    const std::string& LastError() const { return lastError_; }

    void EndOfFrame() override;

    // Shorthands on World::Current().
    static bool LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene GetActiveScene();
    static std::vector<GameObject*> GetRootGameObjects();
    static int AddSceneLoadedListener(LoadedListener fn, Component* owner = nullptr);
    static void RemoveSceneLoadedListener(int id);
    static void DontDestroyOnLoad(GameObject* go);

private:
    enum class Stage { Read, Prefabs, Build, Ready };
    struct Pending {
        std::shared_ptr<AsyncOperation> op;
        std::string name;
        std::string file;
        Stage stage = Stage::Read;
        SceneDocument doc;
        std::vector<std::string> prefabs;
        Ref<GameObject> staging;  // inactive holder of the built roots until activation
        int sceneId = 0;
    };
    struct Listener {
        int id;
        LoadedListener fn;
        bool owned;
        std::weak_ptr<char> owner;
    };

    bool Advance(Pending& p);  // one step; false when the load failed
    void Fail(Pending& p, const std::string& error);
    void Activate(Pending& p);
    void Unload(int sceneId);
    void Notify(const std::string& name);

    std::deque<Pending> queue_;
    std::deque<Pending> atEndOfFrame_;  // loads made during a frame, brought up at its end
    std::vector<Listener> listeners_;
    std::string activeName_;
    int activeId_ = 0;
    int nextSceneId_ = 1;
    int nextListenerId_ = 1;
    std::string lastError_;
};

// Keeps a root object across scene loads (see SceneManager::KeepOnLoad).
void DontDestroyOnLoad(GameObject* go);

}  // namespace engine
