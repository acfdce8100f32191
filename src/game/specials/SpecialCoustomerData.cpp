/*
 * Keeps a single object that remembers the big eater's chair. Ensure returns it or creates it, and
 * Awake publishes it through Instance and Presence.
 */
#include "game/specials/SpecialCoustomerData.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/stations/StageManager.h"

namespace game {

SpecialCoustomerData* SpecialCoustomerData::Ensure() {
    if (SpecialCoustomerData* data = Instance.get()) return data;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::GameObject* go = world->CreateGameObject("SpecialCoustomerData");
    return go->AddComponent<SpecialCoustomerData>();
}

void SpecialCoustomerData::Awake() {
    if (Instance && Instance.get() != this) {
        // A second copy removes itself; its OnDestroy leaves Instance alone, as that still points
        // to the first.
        world().Destroy(gameObject());
        return;
    }
    Instance = this;
    Presence<ISpecialSeats>::Set(this);
    // Only a root object is kept across scene loads.
    if (!transform()->parent()) engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void SpecialCoustomerData::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
    Presence<ISpecialSeats>::Clear(this);
}

engine::Transform* SpecialCoustomerData::GetBigKingPos() {
    if (engine::Transform* chair = bigKingPos.get()) return chair;
    StageManager* stages = StageManager::instance.get();
    engine::Transform* chair = stages ? stages->GetSpeicalCostumerChair() : nullptr;
    // A null result is stored too, so the next call asks the stages again.
    bigKingPos.Reset(chair);
    return chair;
}

}  // namespace game
