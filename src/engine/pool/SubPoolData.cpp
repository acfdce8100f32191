/*
 * Keeps one key's waiting objects as a queue: PushObj hides and appends, Take removes from the
 * front, and Show turns the result into an active, parentless object of the current scene. Queued
 * references can outlive their objects, so Take and Count check each entry they read.
 */
#include "engine/pool/SubPoolData.h"

#include "engine/core/World.h"

namespace engine {

SubPoolData::SubPoolData(GameObject* obj, GameObject* poolRoot) {
    World& world = poolRoot ? poolRoot->world() : obj->world();
    GameObject* holder =
        world.CreateGameObject("pool:" + obj->name, poolRoot ? poolRoot->transform() : nullptr);
    // Set before PushObj, which reads fatherObj to find the new parent.
    fatherObj = holder;
    PushObj(obj);
}

void SubPoolData::PushObj(GameObject* obj) {
    if (!obj || obj->IsDestroying()) return;
    for (auto& r : SubPoolList)
        if (r.get() == obj) return;
    obj->SetActive(false);
    SubPoolList.emplace_back(obj);
    if (GameObject* holder = fatherObj.get()) obj->transform()->SetParent(holder->transform());
}

GameObject* SubPoolData::GetObj() {
    GameObject* obj = Take();
    Show(obj);
    return obj;
}

GameObject* SubPoolData::Take() {
    // Dead entries are dropped on the way: with a destroyed object, A and B queued, this returns A
    // and leaves B.
    while (!SubPoolList.empty()) {
        GameObject* obj = SubPoolList.front().get();
        SubPoolList.pop_front();
        if (obj && !obj->IsDestroying()) return obj;
    }
    return nullptr;
}

void SubPoolData::Show(GameObject* obj) {
    if (!obj) return;
    // Handed-out objects belong to the scene that is running now, not to the pool.
    obj->sceneId = obj->world().currentSceneId;
    obj->dontDestroyOnLoad = false;
    obj->SetActive(true);
    obj->transform()->SetParent(nullptr);
}

size_t SubPoolData::Count() const {
    size_t n = 0;
    for (auto& r : SubPoolList)
        if (r && !r->IsDestroying()) ++n;
    return n;
}

}  // namespace engine
