#pragma once
// A money pile beside a paying station. Stations add money to it; it shows one bill per
// unit (as far as its grid reaches), keeps its count in the preference store, and pays
// everything to the player who walks into it.
//
// The first kBillObjects bills of a pile are copies of the bill template under `allMoney`;
// the rest are only places (DrawnBills), drawn as one pile shape (a PileVisual on the
// pile's child "DrawnBills") with the template's look, so that a full restaurant left
// alone does not fill up with thousands of objects.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "engine/visual/PileVisual.h"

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
    static constexpr int kBillObjects = 16;  // bills made as objects; the rest are drawn
    static constexpr float kBillYaw = 90.f;  // every bill lies turned by this about y

    // World positions of the bills shown without objects (lying like the template's copies,
    // turned by kBillYaw), the ones still vanishing after a collection included.
    std::vector<engine::Vector3> DrawnBills() const;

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
    void MakeDrawnPile();
    void ShowDrawnBills();
    size_t VanishingLeft() const;
    engine::Routine VanishDrawnBills();
    void Collect(engine::GameObject& player);
    engine::Routine FlyToPlayer(engine::Ref<engine::Transform> player);
    bool ready_ = false;
    std::vector<engine::Vector3> drawn_;     // the bills past kBillObjects, bottom first
    // Those of the last collection, vanishing top first one per kBillRemoveStep as the
    // bill objects did, from `vanishFrom_` (scaled time) on.
    std::vector<engine::Vector3> vanishing_;
    double vanishFrom_ = 0;
    engine::Ref<engine::PileVisual> drawnPile_;  // draws DrawnBills()
};

}  // namespace game
