/*
 * Keeps parked game objects in one store per string key and hands them out again before copying a
 * template. A request tries Reuse, which takes a parked object, resets it and shows it, and
 * otherwise falls to MakeCopy. PushObj brings objects back through Despawn, parking and
 * AfterParked, in that order. Requests, returns and Clear first call FollowWorld, so the stores,
 * counts and root they use belong to the current world.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/pool/Recycle.h"
#include "engine/scene/Prefabs.h"

namespace engine {

ObjectPool& ObjectPool::Instance() {
    static ObjectPool pool;
    return pool;
}

void ObjectPool::SetTemplateLoader(TemplateLoader loader) { loader_ = std::move(loader); }

void ObjectPool::FollowWorld() {
    World* now = World::Current();
    if (now == world_) return;
    // Objects of another world cannot be parked in or handed out from this one.
    pools_.clear();
    made_.clear();
    root_.Reset();
    world_ = now;
}

GameObject* ObjectPool::Root() {
    FollowWorld();
    if (!world_) return nullptr;
    if (GameObject* r = root_.get(); r && !r->IsDestroying()) return r;
    GameObject* r = World::Current()->CreateGameObject("Pool");
    r->dontDestroyOnLoad = true;
    root_ = r;
    return r;
}

GameObject* ObjectPool::Template(const std::string& path) {
    GameObject* original = loader_ ? loader_(path) : Prefabs::Load(path);
    // The insert succeeds only the first time a path is added, and neither Clear nor a world
    // change empties reported_, so a missing template is logged once per path for the whole run.
    if (!original && reported_.insert(path).second) Log::Error("object pool: no template for \"" + path + "\"");
    return original;
}

bool ObjectPool::Prepare(const std::string& path) {
    FollowWorld();
    return World::Current() && Template(path);
}

GameObject* ObjectPool::Reuse(const std::string& key, const GameObject* original) {
    auto it = pools_.find(key);
    if (it == pools_.end()) return nullptr;
    GameObject* obj = it->second->Take();
    if (!obj) return nullptr;
    Respawn(*obj, original);
    SubPoolData::Show(obj);
    SpawnCalls(*obj);
    return obj;
}

GameObject* ObjectPool::MakeCopy(const std::string& key, const GameObject* original) {
    World* world = World::Current();
    if (!original || !world) return nullptr;
    // Named before it wakes, so its own components see the pool name.
    world->HoldLifecycle();
    GameObject* obj = world->Instantiate(original);
    if (obj) obj->name = key;
    // Released even when Instantiate gave nothing, then with an empty list, so that the hold above
    // does not stay open.
    world->ReleaseLifecycle(obj ? std::vector<GameObject*>{obj} : std::vector<GameObject*>{});
    // Reuse leaves this count alone: get, push and get again on an empty key makes one copy, so
    // the count is 1.
    if (obj) ++made_[key];
    return obj;
}

GameObject* ObjectPool::GetObj(const std::string& path) {
    FollowWorld();
    if (!World::Current()) return nullptr;
    auto it = pools_.find(path);
    // With parked objects but no template, Reuse gets a null original: Respawn then changes
    // nothing and the object is still handed out.
    if (it != pools_.end() && it->second->Count() > 0) return Reuse(path, Template(path));
    return MakeCopy(path, Template(path));
}

GameObject* ObjectPool::GetObj(const std::string& key, const GameObject* original) {
    FollowWorld();
    if (!World::Current()) return nullptr;
    if (GameObject* obj = Reuse(key, original)) return obj;
    return MakeCopy(key, original);
}

void ObjectPool::PushObj(const std::string& path, GameObject* obj) {
    FollowWorld();
    if (!obj || obj->IsDestroying() || &obj->world() != world_) return;
    // An object already parked (under any key) is parked once only.
    for (auto& [key, sub] : pools_)
        for (auto& r : sub->SubPoolList)
            if (r.get() == obj) return;
    // Runs before the lookup below because an OnDespawn may push held items back into this pool,
    // which can add stores to pools_.
    Despawn(*obj);
    auto it = pools_.find(path);
    // A store whose holder is gone is replaced whole, along with whatever its list still had.
    if (it == pools_.end() || !it->second->fatherObj) pools_[path] = std::make_unique<SubPoolData>(obj, Root());
    else it->second->PushObj(obj);
    AfterParked(*obj);
}

void ObjectPool::Clear() {
    FollowWorld();
    World* world = World::Current();
    for (auto& [path, sub] : pools_) {
        GameObject* holder = sub->fatherObj.get();
        if (!holder || !world) continue;
        // Inside a frame the objects go at its end, like any other destruction.
        if (world->InStep()) world->Destroy(holder);
        else world->DestroyImmediate(holder);
    }
    pools_.clear();
    made_.clear();
}

size_t ObjectPool::MadeCount(const std::string& path) const {
    auto it = made_.find(path);
    return it == made_.end() ? 0 : it->second;
}

size_t ObjectPool::ParkedCount(const std::string& path) const {
    auto it = pools_.find(path);
    return it == pools_.end() ? 0 : it->second->Count();
}

const SubPoolData* ObjectPool::Find(const std::string& path) const {
    auto it = pools_.find(path);
    return it == pools_.end() ? nullptr : it->second.get();
}

}  // namespace engine
