#pragma once
// Builds objects from scene and prefab files (format: docs/scene-format.md).
//
// The builder creates every object and component first and sets plain field values; a
// second pass then resolves references, when every object of the file exists. The caller
// holds the world's lifecycle (or builds under an inactive parent) so that nothing is
// awakened before the fields are set. Problems are collected, each naming the file, the
// object path and the field; a file with any problem is refused as a whole.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/scene/SceneDocument.h"
#include "engine/store/JsonText.h"  // ParseJsonText

namespace engine {

// Hands out prefab templates by resource path ("Prefabs/Burger"); on failure returns
// nullptr with a message in `error`.
using TemplateSource = std::function<GameObject*(const std::string& path, std::string& error)>;

class TreeBuilder {
public:
    TreeBuilder(World& world, std::string file, TemplateSource templates);
    ~TreeBuilder();

    // A scene document: {"objects": [ ... ]}, its root objects built under `parent`.
    void BuildScene(const nlohmann::json& doc, Transform* parent);
    // A scene as read by ReadSceneDocument: a whole scene, or a variant built as its base
    // with the variant's removals, additions and overrides. Problems name the file they
    // come from. The document must stay alive until the references are resolved.
    void BuildScene(const SceneDocument& d, Transform* parent);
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
        // The fields without those a later override sets again (see DropOverridden).
        std::shared_ptr<nlohmann::json> own;
    };
    struct Variant;
    GameObject* BuildObject(const nlohmann::json& j, Transform* parent, const std::string& parentPath,
                            const std::string& defaultName, size_t index, bool top);
    void BuildChildren(const nlohmann::json& list, Transform* parent, const std::string& parentPath, bool top);
    void BuildAdditions(const std::string& parentPath, const std::string& before, Transform* parent, bool top);
    std::string NameOf(const nlohmann::json& j) const;
    void ReadVariant(const nlohmann::json& doc);
    void ApplyVariantOverrides();
    bool ApplyProps(GameObject* go, const nlohmann::json& j, const std::string& path);
    void AddComponents(GameObject* go, const nlohmann::json& list, const std::string& path);
    void ApplyOverrides(GameObject* go, const nlohmann::json& list, const std::string& path);
    void ApplyOverride(GameObject* target, const nlohmann::json& e, const std::string& tpath, const std::string& label);
    void DropOverridden(Component* c, const nlohmann::json& fields);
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
    std::unique_ptr<Variant> variant_;  // while a variant is built
};

// Prefab resource paths used anywhere in a scene, variant or prefab document (first use order).
void CollectPrefabPaths(const nlohmann::json& doc, std::vector<std::string>& out);
void CollectPrefabPaths(const SceneDocument& d, std::vector<std::string>& out);

}  // namespace engine
