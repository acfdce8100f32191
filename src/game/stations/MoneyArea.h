#pragma once
// A money pile beside a paying station. Stations add money to it; it shows one bill per
// unit (as far as its grid reaches), keeps its count in the preference store, and pays
// everything to the player who walks into it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"

namespace game {

class MoneyArea : public engine::Component {
public:
    engine::Ref<engine::Transform> moneyPos;    // where the first bill lies
    engine::Ref<engine::GameObject> moneyPrefab;
    engine::Ref<engine::Transform> allMoney;    // parent of the bills
    int startMoneyCount = 0;                    // count when nothing is stored yet
    int row = 4;
    int col = 2;
    float xGap = 0.36f;
    float zGap = -0.66f;
    float yGap = 0.1f;
    int maxLayer = 40;
    int moneyCount = 0;
    engine::Vector3 currentPos{0.f};
    std::string moneyKey;
    int layer = 0;
    engine::Ref<engine::AudioSource> moneySource;  // found on the pile's object

    static constexpr float kBillRemoveStep = 0.0015f;  // seconds between two vanishing bills
    static constexpr int kFlyingBills = 4;
    static constexpr float kFlyingBillGap = 0.1f;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

    // Adds `moneyNum` units to the pile.
    void GenerateMoney(int moneyNum);

    // The pile's preference key: the scene's name, then the path of the pile's parent
    // with the parent in the "Name (Transform)" form; siblings of the same name are told
    // apart by their place among them.
    static std::string MakeMoneyKey(const engine::GameObject& pile, const std::string& sceneName);

private:
    void EnsureReady();
    void Collect(engine::GameObject& player);
    engine::Routine FlyToPlayer(engine::Ref<engine::Transform> player);
    bool ready_ = false;
};

}  // namespace game
