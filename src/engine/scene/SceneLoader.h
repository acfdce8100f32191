#pragma once
// Builds objects from scene and prefab files (format: docs/scene-format.md).
//
// The builder creates every object and component first and sets plain field values; a
// second pass then resolves references, when every object of the file exists. The caller
// holds the world's lifecycle (or builds under an inactive parent) so that nothing is
// awakened before the fields are set. Problems are collected, each naming the file, the
// object path and the field; a file with any problem is refused as a whole.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/store/JsonText.h"  // ParseJsonText

namespace engine {

// Hands out prefab templates by resource path ("Prefabs/Burger"); on failure returns
// nullptr with a message in `error`.
using TemplateSource = std::function<GameObject*(const std::string& path, std::string& error)>;

class TreeBuilder {
public:
    TreeBuilder(World& world, std::string file, TemplateSource templates);

    // A scene document: {"objects": [ ... ]}, its root objects built under `parent`.
    void BuildScene(const nlohmann::json& doc, Transform* parent);
    // A prefab document: one object, built under `parent`; named `defaultName` unless the
    // file gives a name.
    GameObject* BuildPrefab(const nlohmann::json& doc, Transform* parent, const std::string& defaultName);
    // References, once everything is built. The document must still be alive.
    void ResolveReferences();

    bool Failed() const { return !problems_.empty(); }
    // Every problem, one per line.
    std::string Error() const;
    const std::vector<GameObject*>& Tops() const { return tops_; }
    // Removes everything built (nothing was awakened, so nothing runs).
    void DestroyBuilt();

private:
    struct PendingRefs {
        Ref<Component> component;
        Ref<GameObject> owner;
        const nlohmann::json* fields;
        std::string prefix;
    };
    GameObject* BuildObject(const nlohmann::json& j, Transform* parent, const std::string& parentPath,
                            const std::string& defaultName, size_t index, bool top);
    bool ApplyProps(GameObject* go, const nlohmann::json& j, const std::string& path);
    void AddComponents(GameObject* go, const nlohmann::json& list, const std::string& path);
    void ApplyOverrides(GameObject* go, const nlohmann::json& list, const std::string& path);
    void ReadFields(Component* c, GameObject* owner, const nlohmann::json* fields, const std::string& path,
                    const std::string& type);
    bool ReadTransform(Transform* t, const nlohmann::json& j, const std::string& path);
    GameObject* Resolve(GameObject* from, const std::string& refPath, std::string& error) const;
    void Problem(const std::string& path, const std::string& what);

    World& world_;
    std::string file_;
    TemplateSource templates_;
    bool prefabFile_ = false;
    std::vector<GameObject*> tops_;
    std::vector<PendingRefs> refs_;
    std::vector<std::string> problems_;
};

// Prefab resource paths used anywhere in a scene or prefab document (first use order).
void CollectPrefabPaths(const nlohmann::json& doc, std::vector<std::string>& out);

}  // namespace engine
