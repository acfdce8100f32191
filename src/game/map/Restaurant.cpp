/*
 * Adjusts a restaurant scene in place as it loads, and counts the stations of scenes that are not
 * open. Awake gathers the scene's root objects and hands them to Apply, which rescales prices,
 * relinks the unlock chain through preType and gives the HUD its station total. StationsOf takes a
 * separate path: it builds the named scene under a temporary holder, counts its stage nodes and
 * destroys it again. Both paths find components with the same recursive walk.
 */
#include "game/map/Restaurant.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneManager.h"
#include "game/state/PlayerAndStaffLevelManager.h"
#include "game/stations/StageNode.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradePanel.h"

namespace game {

namespace {

// Depth first, an object before its children, so results come in hierarchy order. Active state is
// not tested, which lets StationsOf count below its inactive holder.
template <class T>
void CollectBelow(engine::GameObject* go, std::vector<T*>& out) {
    for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (engine::Transform* child : go->transform()->children()) CollectBelow(child->gameObject(), out);
}

template <class T>
std::vector<T*> Below(const std::vector<engine::GameObject*>& roots) {
    std::vector<T*> out;
    for (engine::GameObject* r : roots) CollectBelow(r, out);
    return out;
}

}  // namespace

void Restaurant::Describe(engine::Describer& d) { d("priceFactor", priceFactor)("fixedPrices", fixedPrices); }

void StationAfter::Describe(engine::Describer& d) { d("after", after); }

void Restaurant::Awake() {
    std::vector<engine::GameObject*> roots;
    if (auto* scenes = world().Find<engine::SceneManager>()) roots = scenes->ActiveRoots();
    // Without a scene manager, or when it reports no roots, the tree this component sits in stands
    // for the scene.
    if (roots.empty()) roots.push_back(gameObject()->transform()->root()->gameObject());
    Apply(roots);
}

int Restaurant::ScaledPrice(int price, float factor) {
    // These marks must skip the rounding: at 1.5, -1 would become 0 (free) and 9999 would become
    // 15000.
    if (price <= 0 || price == UpgradePanel::kMaxCost) return price;
    // In doubles, so 1.5 x 30 is exactly 45 and rounds down to 40 as the tens' half rule says.
    const double tens = static_cast<double>(price) * static_cast<double>(factor) / 10.0;
    return static_cast<int>(std::nearbyint(tens)) * 10;  // the default rounding: halves to even
}

void Restaurant::Apply(const std::vector<engine::GameObject*>& roots) const {
    std::vector<StageNode*> nodes = Below<StageNode>(roots);

    // A factor of 1 skips the rounding too, so a scene price such as 25 stays 25 instead of
    // becoming 20.
    if (priceFactor != 1.f) {
        auto fixed = [this](const engine::GameObject* go) {
            return std::any_of(fixedPrices.begin(), fixedPrices.end(),
                               [go](const engine::Ref<engine::GameObject>& f) { return f.get() == go; });
        };
        for (StageNode* n : nodes)
            if (!fixed(n->gameObject()))
                for (NodeLevel& l : n->nodeLevels) l.needMoney = ScaledPrice(l.needMoney, priceFactor);
        for (PlayerAndStaffLevelManager* m : Below<PlayerAndStaffLevelManager>(roots)) {
            if (fixed(m->gameObject())) continue;
            for (std::vector<int>* list : {&m->playerMoveSpeedUpNeed, &m->playerCapacityUpNeed, &m->playerProfitsUpNeed,
                                           &m->staffMoveSpeedUpNeed, &m->staffCapacityUpNeed, &m->staffEmployUpNeed})
                for (int& price : *list) price = ScaledPrice(price, priceFactor);
        }
    }

    // With B following A, inserting X after A sets B's preType to X and X's to A. A second insert
    // Y after A then pushes X back, giving A, Y, X, B: the insert handled last stands closest to
    // the station it names. The named station itself is never relinked, even if its preType is its
    // own type.
    for (StationAfter* insert : Below<StationAfter>(roots)) {
        StageNode* self = insert->gameObject()->GetComponent<StageNode>();
        if (!self) continue;
        for (StageNode* n : nodes)
            if (n != self && n->preType == insert->after && n->stageType != insert->after) n->preType = self->stageType;
        self->preType = insert->after;
    }

    const int stations = static_cast<int>(nodes.size());
    for (UIManager* hud : Below<UIManager>(roots)) hud->allNumber = stations;
}

int Restaurant::CountStations(const std::vector<engine::GameObject*>& roots) {
    return static_cast<int>(Below<StageNode>(roots).size());
}

int Restaurant::StationsOf(engine::World& world, const std::string& sceneName) {
    // Read once per file and version: the map opens again and again, the files do not change.
    std::error_code ec;
    const std::string file = engine::Assets::ScenePath(sceneName);
    const auto stamp = std::filesystem::last_write_time(file, ec);
    // The write time is part of the key, so an edited file is counted afresh; if the time cannot
    // be read, 0 takes its place.
    const std::string key = file + "@" + std::to_string(ec ? 0 : stamp.time_since_epoch().count());
    static std::map<std::string, int> known;
    if (auto it = known.find(key); it != known.end()) return it->second;
    engine::GameObject* holder = world.CreateGameObject("[Reading " + sceneName + "]");
    holder->SetActive(false);
    std::string error;
    int count = 0;
    if (engine::BuildSceneUnder(world, sceneName, holder->transform(), error)) {
        std::vector<engine::GameObject*> roots;
        for (engine::Transform* t : holder->transform()->children()) roots.push_back(t->gameObject());
        count = CountStations(roots);
        // Failures are not stored, so the next call tries the scene again.
        known[key] = count;
    } else {
        engine::Log::Error("the stations of \"" + sceneName + "\" cannot be counted: " + error);
    }
    // Runs after a failed build as well, so a partly built scene does not stay in the world.
    world.DestroyImmediate(holder);
    return count;
}

}  // namespace game
