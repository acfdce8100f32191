/*
 * Takes a scene by name through reading, prefab loading and building, then swaps it in for the
 * active scene. Each request is a Pending that Advance moves one stage at a time, and its objects
 * wait under an inactive holder until Activate unloads the old scene and frees them. Load runs the
 * stages at once, while LoadAsync queues the request for EndOfFrame, which must be called every
 * frame for queued and deferred scenes to appear. The static functions at the end forward to the
 * manager of a world.
 */
#include "engine/scene/SceneManager.h"

#include "engine/store/WriteBehind.h"

#include "engine/nav/NavSystem.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

// Progress shown after each loading step; activation is what takes it to 1.
constexpr double kProgressRead = 0.3;
constexpr double kProgressPrefabs = 0.6;
constexpr double kProgressBuilt = 0.9;

}  // namespace

SceneManager::SceneManager(World& w) : WorldSystem(w) {}

SceneManager::~SceneManager() = default;

// Runs the stages without going through queue_, so requests from LoadAsync do not delay it. True
// means the scene was built; during a step it is not active yet and comes up in EndOfFrame.
bool SceneManager::Load(const std::string& name) {
    // The scene that goes has its changes on disk before the next one reads them.
    WriteBehind::Flush();
    Pending p;
    p.op = std::make_shared<AsyncOperation>();
    p.op->sceneName = p.name = name;
    if (!Assets::IsValidSceneName(name)) {
        Fail(p, "scene name \"" + name + "\" is not valid: use letters, digits and '_' only");
        return false;
    }
    while (p.stage != Stage::Ready)
        if (!Advance(p)) return false;
    if (world_.InStep()) {
        // A component is running: bring the scene up when the frame is over.
        atEndOfFrame_.push_back(std::move(p));
        return true;
    }
    Activate(p);
    return p.op->error.empty();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(const std::string& name) {
    WriteBehind::Flush();
    Pending p;
    p.op = std::make_shared<AsyncOperation>();
    p.op->sceneName = p.name = name;
    // Keep a handle for the caller before p is moved into the queue.
    auto op = p.op;
    if (!Assets::IsValidSceneName(name)) {
        Fail(p, "scene name \"" + name + "\" is not valid: use letters, digits and '_' only");
        return op;
    }
    queue_.push_back(std::move(p));
    return op;
}

// Does the work of one stage and moves p to the next. False means Fail has already finished the
// operation, so the caller must drop p.
bool SceneManager::Advance(Pending& p) {
    switch (p.stage) {
        case Stage::Read: {
            std::string error;
            if (!ReadSceneDocument(p.name, p.doc, error)) {
                Fail(p, "scene \"" + p.name + "\" cannot be loaded: " + error);
                return false;
            }
            p.file = p.doc.file;
            CollectPrefabPaths(p.doc, p.prefabs);
            p.stage = Stage::Prefabs;
            p.op->progress = kProgressRead;
            return true;
        }
        case Stage::Prefabs: {
            // Failures are reported by the build, with the object that names the prefab.
            PrefabStore& store = world_.Get<PrefabStore>();
            for (const auto& path : p.prefabs) {
                std::string ignored;
                store.Load(path, ignored);
            }
            p.stage = Stage::Build;
            p.op->progress = kProgressPrefabs;
            return true;
        }
        case Stage::Build: {
            PrefabStore& store = world_.Get<PrefabStore>();
            // Taken before the build, so a failed build uses up an id too.
            p.sceneId = nextSceneId_++;
            GameObject* staging = world_.CreateGameObject("[Loading " + p.name + "]");
            staging->SetActive(false);
            staging->dontDestroyOnLoad = true;
            staging->sceneId = p.sceneId;  // the built objects take it from their parent
            world_.HoldLifecycle();
            TreeBuilder builder(world_, p.file,
                                [&store](const std::string& path, std::string& e) { return store.Load(path, e); });
            builder.BuildScene(p.doc, staging->transform());
            // References need every object to exist, so they are resolved only after a build
            // without problems, and that step can add problems of its own.
            if (!builder.Failed()) builder.ResolveReferences();
            if (builder.Failed()) {
                // The half-built objects and their holder go while the lifecycle is still held, so
                // the release with an empty list has nothing of this scene to bring up.
                builder.DestroyBuilt();
                world_.DestroyImmediate(staging);
                world_.ReleaseLifecycle({});
                Fail(p, "scene \"" + p.name + "\" cannot be loaded:\n" + builder.Error());
                return false;
            }
            // Under the inactive holder nothing comes up yet; activation does that.
            world_.ReleaseLifecycle({});
            // Frames may pass before activation; Activate checks this reference to notice a holder
            // destroyed in the meantime.
            p.staging.Reset(staging);
            // The builder points into the document until the references are resolved, so it cannot
            // be dropped earlier.
            p.doc = SceneDocument{};
            p.stage = Stage::Ready;
            p.op->progress = kProgressBuilt;
            return true;
        }
        case Stage::Ready:
            return true;
    }
    return true;
}

// Finishes the operation with an error. The progress stays at the last completed stage, so callers
// must look at the error, not at isDone alone.
void SceneManager::Fail(Pending& p, const std::string& error) {
    p.op->error = error;
    p.op->isDone = true;
    lastError_ = error;
    Log::Error(error);
}

// Swaps the built scene in. The old scene is unloaded first, and the active id changes before the
// lifecycle is released, so ActiveRoots already answers for the new scene when its components
// wake.
void SceneManager::Activate(Pending& p) {
    GameObject* staging = p.staging.get();
    if (!staging) {
        Fail(p, "scene \"" + p.name + "\" was destroyed before it could be activated");
        return;
    }
    Unload(activeId_);
    activeId_ = p.sceneId;
    activeName_ = p.name;
    world_.currentSceneId = activeId_;

    world_.HoldLifecycle();
    std::vector<GameObject*> roots;
    // Collect the children first: SetParent takes each one out of the list being walked.
    for (Transform* t : staging->transform()->children()) roots.push_back(t->gameObject());
    for (GameObject* r : roots) r->transform()->SetParent(nullptr, false);
    // Only after the roots have moved out, or they would be destroyed with their holder.
    world_.DestroyImmediate(staging);
    // The new scene has its own floor and furniture: walk on a fresh navigation mesh.
    if (NavSystem* nav = world_.Find<NavSystem>()) nav->MarkDirty();
    world_.ReleaseLifecycle(roots);

    // The operation is complete before the listeners run, so they see a finished load.
    p.op->progress = 1;
    p.op->isDone = true;
    Notify(p.name);
}

// Destroys the roots of one scene except those kept across loads. Id 0 stands for no scene, so
// there is nothing to do.
void SceneManager::Unload(int sceneId) {
    if (sceneId == 0) return;
    world_.BeginBulkRemoval();
    // Ends the bulk removal on both ways out: the early return and the end of the rounds.
    struct End {
        World& w;
        ~End() { w.EndBulkRemoval(); }
    } end{world_};
    // Several rounds: an OnDestroy may make new objects, which belong to the old scene too.
    for (int round = 0; round < 8; ++round) {
        // Destroying one root may destroy another on the list; the Ref then gives null and that
        // entry is skipped.
        std::vector<Ref<GameObject>> doomed;
        for (GameObject* r : world_.RootObjects())
            if (r->sceneId == sceneId && !r->dontDestroyOnLoad && !r->IsDestroying()) doomed.emplace_back(r);
        // Normally round 0 destroys the roots and round 1 finds none. The limit of 8 stops an
        // OnDestroy that keeps making objects from looping forever.
        if (doomed.empty()) return;
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
            if (GameObject* g = it->get()) world_.DestroyImmediate(g);
    }
}

// Activates deferred scenes, then advances only the front of the queue by one stage. A queued
// scene goes to 0.3 in the first call, 0.6 in the second, and is built and activated in the third.
// With allowSceneActivation off it waits at 0.9, and the requests behind it wait too.
void SceneManager::EndOfFrame() {
    auto runDeferred = [this] {
        // At most 16 activations per run, so scenes that keep loading one another cannot hang the
        // frame; the rest stay queued.
        for (int guard = 0; !atEndOfFrame_.empty() && guard < 16; ++guard) {
            Pending p = std::move(atEndOfFrame_.front());
            atEndOfFrame_.pop_front();
            Activate(p);
        }
    };
    runDeferred();
    if (!queue_.empty()) {
        if (queue_.front().stage != Stage::Ready && !Advance(queue_.front())) {
            queue_.pop_front();
        } else if (queue_.front().stage == Stage::Ready && queue_.front().op->allowSceneActivation) {
            // Taken off the queue before activation, because listeners may call LoadAsync and
            // change the queue.
            Pending p = std::move(queue_.front());
            queue_.pop_front();
            Activate(p);
        }
    }
    // Picks up loads deferred during the activation above, so they need not wait another frame.
    runDeferred();
}

std::vector<GameObject*> SceneManager::ActiveRoots() const {
    std::vector<GameObject*> out;
    for (GameObject* r : world_.RootObjects())
        if (r->sceneId == activeId_ && !r->dontDestroyOnLoad && !r->IsDestroying()) out.push_back(r);
    return out;
}

int SceneManager::AddLoadedListener(LoadedListener fn, Component* owner) {
    int id = nextListenerId_++;
    // The flag is needed because an empty weak_ptr also counts as expired; without it, listeners
    // with no owner would be dropped.
    listeners_.push_back(Listener{id, std::move(fn), owner != nullptr,
                                  owner ? std::weak_ptr<char>(owner->LifeToken()) : std::weak_ptr<char>()});
    return id;
}

void SceneManager::RemoveLoadedListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

// Calls the listeners by a snapshot of ids, so ones added during the calls wait for the next scene
// and ones removed are skipped.
void SceneManager::Notify(const std::string& name) {
    std::vector<int> ids;
    for (const auto& l : listeners_) ids.push_back(l.id);
    for (int id : ids) {
        // Look up again: a listener may remove others.
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
        if (it == listeners_.end() || (it->owned && it->owner.expired())) continue;
        // A copy, so a listener that removes itself does not destroy the function being run.
        LoadedListener fn = it->fn;
        if (fn) fn(name);
    }
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Listener& l) { return l.owned && l.owner.expired(); }),
                     listeners_.end());
}

// Unload looks at this flag on roots only, so marking a child would not save it from being
// destroyed with its root.
void SceneManager::KeepOnLoad(GameObject* go) {
    if (!go) return;
    if (go->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad keeps root objects only; \"" + ObjectPath(go) +
                     "\" is a child and goes with its root");
        return;
    }
    go->dontDestroyOnLoad = true;
}

// ---------------------------------------------------------------- shorthands

namespace {
SceneManager* Current() {
    World* w = World::Current();
    if (!w) Log::Error("SceneManager: no world");
    return w ? &w->Get<SceneManager>() : nullptr;
}
}  // namespace

bool SceneManager::LoadScene(const std::string& name) {
    SceneManager* m = Current();
    return m && m->Load(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (SceneManager* m = Current()) return m->LoadAsync(name);
    // Without a world the caller still gets a finished operation carrying the error, never a null
    // pointer.
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->isDone = true;
    op->error = "SceneManager: no world";
    return op;
}

Scene SceneManager::GetActiveScene() {
    SceneManager* m = Current();
    return m ? m->Active() : Scene{};
}

std::vector<GameObject*> SceneManager::GetRootGameObjects() {
    SceneManager* m = Current();
    return m ? m->ActiveRoots() : std::vector<GameObject*>{};
}

int SceneManager::AddSceneLoadedListener(LoadedListener fn, Component* owner) {
    SceneManager* m = Current();
    return m ? m->AddLoadedListener(std::move(fn), owner) : 0;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    if (SceneManager* m = Current()) m->RemoveLoadedListener(id);
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    // Uses the object's own world, which need not be the current one.
    if (go) go->world().Get<SceneManager>().KeepOnLoad(go);
}

void DontDestroyOnLoad(GameObject* go) { SceneManager::DontDestroyOnLoad(go); }

}  // namespace engine
