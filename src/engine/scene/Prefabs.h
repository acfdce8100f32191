#pragma once
// The prefab store: templates loaded from assets/prefabs/ by resource path, like a
// resources folder. "Prefabs/Burger" is assets/prefabs/Burger.json.
//
// A template is loaded once per world and kept inactive under a hidden root in a separate
// asset world, so it is never awakened, never found by searches of the game's objects and
// untouched by scene changes. Copies are made in the game's world with Instantiate.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/Assets.h"

namespace engine {

class PrefabStore final : public WorldSystem {
public:
    explicit PrefabStore(World& w);
    ~PrefabStore() override;

    // The template, or nullptr with the reason in `error`.
    GameObject* Load(const std::string& path, std::string& error);
    // The same, with a failure written to the log (once per path).
    GameObject* Load(const std::string& path);
    // A copy of the template in this world, named "<template name>(Clone)".
    GameObject* Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    bool IsLoaded(const std::string& path) const;
    // Forgets every template and every remembered failure (files are read again).
    void Clear();
    const std::string& LastError() const { return lastError_; }

private:
    World& Assets();
    GameObject* HiddenRoot();

    std::unique_ptr<World> assets_;
    Ref<GameObject> hidden_;
    std::map<std::string, Ref<GameObject>> templates_;
    std::map<std::string, std::string> failures_;
    std::vector<std::string> logged_;
    std::vector<std::string> loading_;  // paths being loaded, to catch a prefab inside itself
    std::string lastError_;
};

// Shorthands on World::Current().
struct Prefabs {
    static GameObject* Load(const std::string& path);
    static GameObject* Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    static const std::string& LastError();
};

}  // namespace engine
