/*
 * Reads a scene's JSON, along with the base scene it names, and can build the result under a given
 * parent. ReadSceneDocument uses ReadOne for both files and refuses a base that has a base itself.
 * BuildSceneUnder passes the pair to a TreeBuilder, which makes the objects and then resolves
 * their references, all while the world's lifecycle is held.
 */
#include "engine/scene/SceneDocument.h"

#include "engine/scene/Assets.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/JsonText.h"

namespace engine {

namespace {

bool ReadOne(const std::string& name, std::string& file, nlohmann::json& doc, std::string& error) {
    if (!Assets::IsValidSceneName(name)) {
        error = "scene name \"" + name + "\" is not valid: use letters, digits and '_' only";
        return false;
    }
    file = Assets::ScenePath(name);
    std::string text;
    if (!Assets::ReadText(file, text, error)) return false;
    return ParseJsonText(text, file, doc, error, /*comments=*/true);
}

}  // namespace

bool ReadSceneDocument(const std::string& name, SceneDocument& out, std::string& error) {
    out = SceneDocument{};
    out.name = name;
    if (!ReadOne(name, out.file, out.doc, error)) return false;
    if (!out.doc.is_object()) return true;  // the builder says what is wrong with it
    auto base = out.doc.find("base");
    if (base == out.doc.end()) return true;
    if (!base->is_string()) {
        error = out.file + ": \"base\" must be the name of a scene, got " + JsonBrief(*base);
        return false;
    }
    std::string baseName = base->get<std::string>();
    std::string baseError;
    if (!ReadOne(baseName, out.baseFile, out.base, baseError)) {
        error = out.file + ": the base scene \"" + baseName + "\" cannot be read: " + baseError;
        // IsVariant looks at baseFile alone, so it is cleared for the document not to pass as a
        // variant without a usable base.
        out.baseFile.clear();
        return false;
    }
    if (out.base.is_object() && out.base.contains("base")) {
        // One level keeps every object's origin one file away.
        error = out.file + ": the base scene \"" + baseName + "\" is itself a variant; a variant's base "
                "must be a whole scene";
        out.baseFile.clear();
        return false;
    }
    return true;
}

bool BuildSceneUnder(World& world, const std::string& name, Transform* holder, std::string& error) {
    SceneDocument d;
    if (!ReadSceneDocument(name, d, error)) return false;
    PrefabStore& store = world.Get<PrefabStore>();
    world.HoldLifecycle();
    TreeBuilder builder(world, d.file, [&store](const std::string& path, std::string& e) { return store.Load(path, e); });
    builder.BuildScene(d, holder);
    // References wait for a build without problems, as a path to an object that failed would only
    // add follow-up messages.
    if (!builder.Failed()) builder.ResolveReferences();
    const bool ok = !builder.Failed();
    if (!ok) {
        error = builder.Error();
        builder.DestroyBuilt();
    }
    // Reached on failure too, after DestroyBuilt, so the hold is released on both paths.
    world.ReleaseLifecycle({});
    return ok;
}

}  // namespace engine
