/*
 * Loads prefab files into inactive templates and copies them into the game's world on request.
 * Load looks for a live template, then a remembered failure, then a cycle, and only then reads the
 * file and builds it with a TreeBuilder. A prefab that names other prefabs comes back into Load
 * through the builder, with loading_ holding the chain of paths under way. Results of either kind
 * are kept until Clear, and the Prefabs shorthands forward to the store of the current world.
 */
#include "engine/scene/Prefabs.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

PrefabStore::PrefabStore(World& w) : WorldSystem(w) {}

PrefabStore::~PrefabStore() = default;

World& PrefabStore::Assets() {
    if (!assets_) {
        // Making a world makes it current; the game's world stays the current one.
        World* previous = World::Current();
        assets_ = std::make_unique<World>();
        (previous ? previous : &world_)->MakeCurrent();
    }
    return *assets_;
}

GameObject* PrefabStore::HiddenRoot() {
    // The Ref gives null once the root has been destroyed, and a new one is then made.
    if (GameObject* h = hidden_.get()) return h;
    GameObject* h = Assets().CreateGameObject("[Prefabs]");
    // Switched off before a template is placed below it, so the templates are inactive in the
    // hierarchy whatever their own flag says.
    h->SetActive(false);
    h->dontDestroyOnLoad = true;
    hidden_.Reset(h);
    return h;
}

GameObject* PrefabStore::Load(const std::string& path) {
    std::string error;
    GameObject* t = Load(path, error);
    // A remembered failure comes back on every call, so the list of logged paths keeps a repeated
    // request from filling the log.
    if (!t && std::find(logged_.begin(), logged_.end(), path) == logged_.end()) {
        logged_.push_back(path);
        Log::Error(error);
    }
    return t;
}

GameObject* PrefabStore::Load(const std::string& path, std::string& error) {
    if (auto it = templates_.find(path); it != templates_.end()) {
        if (GameObject* t = it->second.get()) return t;
        templates_.erase(it);  // someone destroyed it; read the file again
    }
    if (auto it = failures_.find(path); it != failures_.end()) {
        error = lastError_ = it->second;
        return nullptr;
    }
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        // If A contains B and B contains A, the inner request for A reports "A -> B -> A". The
        // loads still under way then fail in turn, each recording its own message.
        std::string chain;
        for (const auto& p : loading_) chain += p + " -> ";
        error = lastError_ = "prefab \"" + path + "\" contains itself (" + chain + path + ")";
        return nullptr;
    }
    auto fail = [&](const std::string& msg) -> GameObject* {
        // Remembering the message means later requests fail at once without touching the file,
        // until Clear.
        failures_[path] = msg;
        error = lastError_ = msg;
        return nullptr;
    };

    std::string file, text;
    if (!Assets::PrefabFile(path, file, error)) return fail(error);
    if (!Assets::ReadText(file, text, error)) return fail(error);
    nlohmann::json doc;
    if (!ParseJsonText(text, file, doc, error, /*comments=*/true)) return fail(error);

    // "Prefabs/Car/Car01" gives "Car01", the name the root object takes when the file sets none.
    std::string base = path.substr(path.rfind('/') + 1);
    World& aw = Assets();
    GameObject* hidden = HiddenRoot();
    // Pushed before building and popped before either outcome, so nested loads see the exact
    // chain.
    loading_.push_back(path);
    aw.HoldLifecycle();
    // Nested prefabs use the overload that does not log, so their failure becomes a problem of the
    // outer file.
    TreeBuilder builder(aw, file, [this](const std::string& p, std::string& e) { return Load(p, e); });
    GameObject* root = builder.BuildPrefab(doc, hidden->transform(), base);
    // Needs the whole tree and the still-living document. It can add problems itself, hence the
    // second Failed test below.
    if (!builder.Failed()) builder.ResolveReferences();
    loading_.pop_back();
    if (builder.Failed() || !root) {
        // The partial tree goes while the lifecycle is still held, so the release does not meet
        // it.
        builder.DestroyBuilt();
        aw.ReleaseLifecycle({});
        return fail(builder.Error());
    }
    // The hidden root is inactive, so releasing brings nothing up.
    aw.ReleaseLifecycle({});
    templates_[path].Reset(root);
    return root;
}

GameObject* PrefabStore::Instantiate(const std::string& path, const Vector3& position,
                                     const Quaternion& rotation, Transform* parent) {
    GameObject* t = Load(path);
    return t ? world_.Instantiate(t, position, rotation, parent) : nullptr;
}

GameObject* PrefabStore::Instantiate(const std::string& path, Transform* parent) {
    GameObject* t = Load(path);
    return t ? world_.Instantiate(t, parent) : nullptr;
}

bool PrefabStore::IsLoaded(const std::string& path) const {
    auto it = templates_.find(path);
    // A template destroyed from outside leaves its entry behind, so the Ref is tested too.
    return it != templates_.end() && it->second.get();
}

void PrefabStore::Clear() {
    // Destroys the templates themselves but keeps the asset world and hidden root for later loads.
    if (assets_)
        for (auto& [p, t] : templates_)
            if (GameObject* g = t.get()) assets_->DestroyImmediate(g);
    templates_.clear();
    failures_.clear();
    logged_.clear();
    lastError_.clear();
}

// ---------------------------------------------------------------- shorthands

GameObject* Prefabs::Load(const std::string& path) {
    World* w = World::Current();
    return w ? w->Get<PrefabStore>().Load(path) : nullptr;
}

GameObject* Prefabs::Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent) {
    World* w = World::Current();
    return w ? w->Get<PrefabStore>().Instantiate(path, position, rotation, parent) : nullptr;
}

GameObject* Prefabs::Instantiate(const std::string& path, Transform* parent) {
    World* w = World::Current();
    return w ? w->Get<PrefabStore>().Instantiate(path, parent) : nullptr;
}

const std::string& Prefabs::LastError() {
    // Static, so the returned reference stays valid when there is no world or no store.
    static const std::string none;
    World* w = World::Current();
    // Find can give null, and an error query then answers with the empty string.
    PrefabStore* s = w ? w->Find<PrefabStore>() : nullptr;
    return s ? s->LastError() : none;
}

}  // namespace engine
