#pragma once
// A small restaurant built in code: the managers, a player and stage nodes with their
// level objects and pads, all in a fresh data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/visual/LabelVisual.h"
#include "game/registry/GameComponents.h"
#include "game/session/GameSession.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/TempDataDir.h"
#include "game/stations/Area.h"
#include "game/stations/StageManager.h"
#include "game/stations/StageNode.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIManager.h"

namespace stationtest {

using game::Area;
using game::StageNode;
using game::StageType;

constexpr float kFrame = 1.f / 60.f;

// A station that records the levels its node tells it.
class FakeStation : public engine::Component, public game::INodeBase {
public:
    std::vector<int> levels;
    void Awake() override {
        if (auto* node = GetComponentInParent<StageNode>()) node->Set(this);
    }
    void LevelUp(int i) override { levels.push_back(i); }
};

inline engine::GameObject* Hidden(engine::World& w, const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = w.CreateGameObject(name, parent);
    go->SetActive(false);
    return go;
}

class StationWorld {
public:
    testsupport::TempDataDir dir;
    engine::World world;
    game::GameManager* gm = nullptr;
    game::StageManager* stages = nullptr;
    game::UIManager* hud = nullptr;
    game::AudioManager* audio = nullptr;
    engine::GameObject* player = nullptr;
    engine::Collider* playerCollider = nullptr;

    explicit StationWorld(int restaurant = 1) {
        game::GameSession::Start(world);
        engine::GameObject* managers = world.CreateGameObject("Managers");
        gm = managers->AddComponent<game::GameManager>();
        gm->currentLevel = restaurant;
        stages = managers->AddComponent<game::StageManager>();
        hud = managers->AddComponent<game::UIManager>();
        audio = managers->AddComponent<game::AudioManager>();
        audio->audioClips = {"click", "", "", "", "pick", "levelUp", "trash", "unlock"};
        audio->soundAudioSource = world.CreateGameObject("Effects", managers->transform())->AddComponent<engine::AudioSource>();
        audio->levelUpAuidoSorce = world.CreateGameObject("Tone", managers->transform())->AddComponent<engine::AudioSource>();
        player = world.CreateGameObject("Player");
        player->tag = "Player";
        playerCollider = player->AddComponent<engine::SphereCollider>();
    }

    // Stores a save with `money` and the given station levels for restaurant 1 (before
    // the first frame, which restores it).
    void WriteSave(int money, const std::vector<game::SaveNode>& nodes) {
        game::SaveData data;
        data.playerMoney = money;
        data.levelCount = 1;
        data.level1.levelId = 1;
        data.level1.saveNodes = nodes;
        game::SaveData::WriteSaveData(data);
    }

    // A node with one level object per price, an unlock pad and (with two or more prices)
    // an upgrade pad. Everything below the node starts hidden, as in a scene.
    StageNode* AddNode(const std::string& name, StageType type, StageType pre, std::vector<int> prices,
                       bool withUpgradePad = true) {
        engine::GameObject* go = world.CreateGameObject(name);
        auto* node = go->AddComponent<StageNode>();
        node->stageType = type;
        node->preType = pre;
        for (size_t i = 0; i < prices.size(); ++i) {
            game::NodeLevel level;
            level.level = static_cast<uint32_t>(i + 1);
            level.needMoney = prices[i];
            level.posStage = Hidden(world, name + "_Level" + std::to_string(i + 1), go->transform());
            node->nodeLevels.push_back(level);
        }
        node->area = MakePad(name + "_Area", node);
        if (withUpgradePad && prices.size() >= 2) node->upgradeArea = MakePad(name + "_UpgradeArea", node);
        return node;
    }

    engine::GameObject* MakePad(const std::string& name, StageNode* node) {
        engine::GameObject* go = Hidden(world, name, node->transform());
        auto* pad = go->AddComponent<Area>();
        pad->stageNode = node;
        pad->slide = world.CreateGameObject("Slide", go->transform())->transform();
        pad->moneyText = world.CreateGameObject("Label", go->transform())->AddComponent<engine::LabelVisual>();
        pad->moneyUnlock = world.CreateGameObject("MoneyLook", go->transform());
        pad->adsUnlock = world.CreateGameObject("AdsLook", go->transform());
        pad->adsUnlock->SetActive(false);
        return go;
    }

    static Area* Pad(StageNode* node) { return node->AreaPad(); }
    static Area* Upgrade(StageNode* node) { return node->UpgradePad(); }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    // The player walks onto the pad and lets go of the stick.
    void SettleOn(Area* pad) {
        pad->OnTriggerEnter(*playerCollider);
        pad->OnTriggerStay(*playerCollider);
    }
    void Leave(Area* pad) { pad->OnTriggerExit(*playerCollider); }
};

}  // namespace stationtest
