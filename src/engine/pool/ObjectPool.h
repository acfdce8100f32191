#pragma once
// The object pool: objects keyed by resource path ("Prefabs/Burger"), reused instead of
// being made anew. An object handed out carries its path as its name and goes back under
// that key. One pool for the whole run; its root object survives scene loads, while the
// objects it hands out belong to the scene that takes them. A reused object starts as a new
// copy would: engine/pool/Recycle.h says what parking and handing out reset.
//
//     GameObject* burger = ObjectPool::Instance().GetObj("Prefabs/Burger");
//     ObjectPool::Instance().PushObj(burger->name, burger);
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/pool/SubPoolData.h"

namespace engine {

class ObjectPool {
public:
    using TemplateLoader = std::function<GameObject*(const std::string& path)>;

    static ObjectPool& Instance();

    // The oldest parked object of the key (shown, detached from any parent), or a new copy
    // of the key's template named exactly after the path. nullptr, with one log line per
    // path, when the template cannot be had.
    GameObject* GetObj(const std::string& path);
    // The same for a key whose template the caller holds (a scene's own template): a parked
    // object of the key, or a new copy of `original` named `key`. Such a key is named after
    // the copies (the template's name and "(Clone)"), so it never meets a resource path.
    GameObject* GetObj(const std::string& key, const GameObject* original);
    // Reads the key's template now, so that the first GetObj of a key does not read and
    // build it in the middle of play (a prefab takes a sixth of a frame's logic budget).
    // False, with the same one log line as GetObj, when there is no template.
    bool Prepare(const std::string& path);
    // Parks the object under the key (reset as Recycle.h says, hidden, appended, child of the
    // key's holder). The first object parked under a key creates the key's store.
    void PushObj(const std::string& path, GameObject* obj);
    // Empties every key: parked objects and their holders are destroyed. Objects handed
    // out stay where they are.
    void Clear();

    // Where templates come from: the prefab store unless a loader is set (tests).
    void SetTemplateLoader(TemplateLoader loader);

    // Living parked objects under a key.
    size_t ParkedCount(const std::string& path) const;
    // Objects of the key made since the key was last emptied: parked and handed out.
    size_t MadeCount(const std::string& path) const;
    const SubPoolData* Find(const std::string& path) const;
    // The pool's root object in the current world, created on demand.
    GameObject* Root();

private:
    // Forgets everything that belongs to another world (a test's earlier world).
    void FollowWorld();
    // The key's template, or nullptr with one log line per path.
    GameObject* Template(const std::string& path);
    // A parked object of the key set up afresh from `original` and shown, or nullptr.
    GameObject* Reuse(const std::string& key, const GameObject* original);
    GameObject* MakeCopy(const std::string& key, const GameObject* original);

    TemplateLoader loader_;
    std::map<std::string, std::unique_ptr<SubPoolData>> pools_;
    Ref<GameObject> root_;
    const World* world_ = nullptr;
    std::set<std::string> reported_;
    std::map<std::string, size_t> made_;
};

}  // namespace engine
