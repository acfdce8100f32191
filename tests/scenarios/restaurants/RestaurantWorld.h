#pragma once
// Restaurant scenes built for reading, not playing: under an inactive holder, nothing awake,
// with what the Restaurant component works out at load already applied.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/registry/EngineComponents.h"
#include "engine/visual/RegisterVisual.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneLoader.h"
#include "game/map/Restaurant.h"
#include "game/registry/GameComponents.h"

namespace restauranttest {

inline const std::vector<std::string> kRestaurants = {"Game_1", "Game_2", "Game_3"};

inline std::string DataFile(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path() / "data" / name).string();
}

// One restaurant scene in a world of its own.
class BuiltRestaurant {
public:
    // By scene name, as the game loads it.
    explicit BuiltRestaurant(const std::string& scene) {
        Begin();
        std::string error;
        ok_ = engine::BuildSceneUnder(world_, scene, holder_->transform(), error);
        error_ = error;
        End();
    }
    // From a file (a written-out scene document), with the game's prefabs.
    static BuiltRestaurant FromFile(const std::string& file) { return BuiltRestaurant(file, 0); }

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    engine::World& world() { return world_; }
    const std::vector<engine::GameObject*>& roots() const { return roots_; }
    // "Stations/Counter" below the holder, inactive objects included.
    engine::GameObject* Find(const std::string& path) const {
        engine::Transform* t = holder_->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

private:
    BuiltRestaurant(const std::string& file, int) {
        Begin();
        std::string text;
        nlohmann::json doc;
        ok_ = engine::Assets::ReadText(file, text, error_) && engine::ParseJsonText(text, file, doc, error_, true);
        if (ok_) {
            auto& store = world_.Get<engine::PrefabStore>();
            world_.HoldLifecycle();
            engine::TreeBuilder builder(world_, file,
                                        [&store](const std::string& p, std::string& e) { return store.Load(p, e); });
            builder.BuildScene(doc, holder_->transform());
            if (!builder.Failed()) builder.ResolveReferences();
            ok_ = !builder.Failed();
            if (!ok_) error_ = builder.Error();
            world_.ReleaseLifecycle({});
        }
        End();
    }
    void Begin() {
        engine::RegisterVisualComponents();  // the colours and the sign are part of what is compared
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        holder_ = world_.CreateGameObject("Restaurant");
        holder_->SetActive(false);
    }
    void End() {
        for (engine::Transform* t : holder_->transform()->children()) roots_.push_back(t->gameObject());
        // What the game works out at load; a scene without the component gets the plain
        // derivations (factor 1), as the game before it had them typed in.
        game::Restaurant plain;
        const game::Restaurant* r = &plain;
        for (engine::GameObject* g : roots_)
            if (auto* own = g->GetComponent<game::Restaurant>()) r = own;
        r->Apply(roots_);
    }

    engine::World world_;
    engine::GameObject* holder_ = nullptr;
    std::vector<engine::GameObject*> roots_;
    bool ok_ = false;
    std::string error_;
};

}  // namespace restauranttest
