#pragma once
// Small scene kit for carry-stack, player and machine tests: a world, a scratch data
// folder, a game state holding the upgrade levels (on an inactive object, so it does not
// restore anything by itself), an audio manager, a pool that makes plain items, and
// stand-ins for a staff member and the staff registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/events/EventBus.h"
#include "engine/pool/ObjectPool.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/WriteBehind.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/PlayerLinks.h"
#include "game/session/GameSession.h"
#include "game/state/StateLinks.h"
#include "game/state/GameManager.h"
#include "game/ui/AudioManager.h"
#include "sdk/haptics/Haptics.h"
#include "support/GameFakes.h"
#include "support/Platform.h"

namespace game::testkit {

using testsupport::FakeStaff;

using testsupport::FakeRegistry;

struct Scene {
    engine::World world;
    std::string dataDir;
    GameManager* gm = nullptr;
    AudioManager* audio = nullptr;
    engine::AudioSource* effects = nullptr;  // the effect source of the audio manager
    engine::GameObject* templ = nullptr;  // the template of every pooled item

    Scene() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = (std::filesystem::temp_directory_path() /
                   ("snack-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                    testsupport::ProcessTag()))
                      .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        GameSession::Settings session;
        session.dataDir = dataDir;
        GameSession::Start(world, session);
        sdk::Haptics::Install(nullptr);

        auto* state = world.CreateGameObject("GameState");
        state->SetActive(false);
        gm = state->AddComponent<GameManager>();
        GameManager::instance = gm;
        auto* audioGo = world.CreateGameObject("Audio");
        audio = audioGo->AddComponent<AudioManager>();
        audio->audioClips = {"click", "c1", "c2", "c3", "take", "upgrade", "throw", "built"};
        effects = audioGo->AddComponent<engine::AudioSource>();
        audio->soundAudioSource.Reset(effects);

        templ = world.CreateGameObject("ItemTemplate");
        engine::ObjectPool::Instance().SetTemplateLoader([this](const std::string&) { return templ; });
    }
    ~Scene() {
        engine::ObjectPool::Instance().SetTemplateLoader(nullptr);
        GameManager::instance.Reset();
        engine::WriteBehind::Flush();  // the writer must be done with the folder before it goes
        std::filesystem::remove_all(dataDir);
    }

    // A pile of `n` pooled items named `path`.
    ItemStack Pile(int n, const std::string& path = "Prefabs/Burger") {
        ItemStack s;
        for (int i = 0; i < n; ++i) s.Push(engine::ObjectPool::Instance().GetObj(path));
        return s;
    }

    // A carrier with its hand and animator; staff carriers get a FakeStaff.
    struct Carrier {
        engine::GameObject* go;
        CarryItemCtrl* carry;
        engine::Animator* anim;
        FakeStaff* staff;
    };
    Carrier MakeCarrier(bool isPlayer, const std::string& name = "") {
        auto* go = world.CreateGameObject(name.empty() ? (isPlayer ? "Player" : "Worker") : name);
        go->tag = isPlayer ? "Player" : "Worker";
        auto* hand = world.CreateGameObject("Hand", go->transform());
        hand->transform()->SetLocalPosition({0.f, 1.f, 0.5f});
        auto* anim = go->AddComponent<engine::Animator>();
        FakeStaff* staff = isPlayer ? nullptr : go->AddComponent<FakeStaff>();
        auto* carry = go->AddComponent<CarryItemCtrl>();
        carry->isPlayer = isPlayer;
        carry->hand.Reset(hand->transform());
        carry->anim.Reset(anim);
        carry->UpdateMax();
        return {go, carry, anim, staff};
    }
};

}  // namespace game::testkit
