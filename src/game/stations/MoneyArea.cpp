#include "game/stations/MoneyArea.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/visual/MeshVisual.h"
#include "game/stations/MoneyFollowPlayer.h"
#include "engine/log/Log.h"
#include "game/state/GameManager.h"
#include "game/state/Prefs.h"
#include "game/ui/AudioManager.h"

namespace game {

void MoneyArea::Describe(engine::Describer& d) {
    d("moneyPos", moneyPos)("moneyPrefab", moneyPrefab)("allMoney", allMoney)("startMoneyCount", startMoneyCount)(
        "row", row)("col", col)("xGap", xGap)("zGap", zGap)("yGap", yGap)("maxLayer", maxLayer)
        .State("moneyCount", moneyCount)
        .State("currentPos", currentPos)
        .State("moneyKey", moneyKey)
        .State("layer", layer)("moneySource", moneySource);
}

namespace {

// "Name", or "Name#k" for the k-th later sibling of the same name, so that the text stays
// the same across runs of the same scene and differs between siblings.
std::string PathElement(const engine::Transform& t) {
    std::string name = t.gameObject()->name;
    engine::Transform* parent = t.parent();
    if (!parent) return name;
    int same = 0;
    for (engine::Transform* sibling : parent->children()) {
        if (sibling == &t) break;
        if (sibling->gameObject()->name == name) ++same;
    }
    return same == 0 ? name : name + "#" + std::to_string(same);
}

}  // namespace

std::string MoneyArea::MakeMoneyKey(const engine::GameObject& pile, const std::string& sceneName) {
    const engine::Transform* owner = pile.transform()->parent();
    if (!owner) owner = pile.transform();
    std::string path;
    for (const engine::Transform* t = owner->parent(); t; t = t->parent()) path = PathElement(*t) + "/" + path;
    return sceneName + ":" + path + PathElement(*owner) + " (Transform)";
}

void MoneyArea::EnsureReady() {
    if (ready_) return;
    ready_ = true;
    // The grid's sides divide the bill number: a side of 0 (or less) in a scene is read as 1.
    for (auto [name, side] : {std::pair<const char*, int*>{"col", &col}, {"row", &row}})
        if (*side < 1) {
            engine::Log::Warning("MoneyArea " + gameObject()->name + ": \"" + name + "\" is " + std::to_string(*side) +
                                 ", below 1; read as 1");
            *side = 1;
        }
    currentPos = moneyPos ? moneyPos->position() : transform()->position();
    moneySource = GetComponent<engine::AudioSource>();
    engine::SceneManager* scenes = world().Find<engine::SceneManager>();
    moneyKey = MakeMoneyKey(*gameObject(), scenes ? scenes->Active().name : std::string());
    MakeDrawnPile();
    GenerateMoney(Prefs::MoneyPile(moneyKey, startMoneyCount));
}

namespace {

int Gcd(int a, int b) { return b == 0 ? a : Gcd(b, a % b); }

}  // namespace

// The bills past the objects lie in the same grid, from the layer above the objects on:
// along x while the bill number is not a multiple of both `col` and `row` (so lcm of them
// per line), then a line along z, then a layer up. A child placed there, turned like the
// world, draws them as a pile of the template's bills.
void MoneyArea::MakeDrawnPile() {
    const int a = std::max(col, 1), b = std::max(row, 1);
    const int perLine = a / Gcd(a, b) * b;
    const int perLayer = a * b;
    const int lines = std::max(perLayer / perLine, 1);
    engine::GameObject* holder = world().CreateGameObject("DrawnBills", transform());
    engine::Vector3 at = moneyPos ? moneyPos->position() : transform()->position();
    at.y += static_cast<float>(kBillObjects / perLayer) * yGap;
    holder->transform()->SetPosition(at);
    holder->transform()->SetRotation(engine::QuatIdentity());
    engine::PileVisual* pile = holder->AddComponent<engine::PileVisual>();
    pile->columns = perLine;
    pile->rows = lines;
    pile->maxLayers = std::max(maxLayer - kBillObjects / perLayer, 0);
    pile->spacing = {xGap, yGap, zGap};
    if (moneyPrefab)
        if (const auto* look = moneyPrefab->GetComponent<engine::MeshVisual>()) {
            // The template lies turned by kBillYaw (a quarter turn) on the pile.
            pile->itemSize = {look->size.z, look->size.y, look->size.x};
            pile->color = look->color;
        }
    drawnPile_ = pile;
}

void MoneyArea::ShowDrawnBills() {
    if (engine::PileVisual* pile = drawnPile_.get()) pile->count = static_cast<int>(drawn_.size() + VanishingLeft());
}

engine::Routine MoneyArea::VanishDrawnBills() {
    while (!vanishing_.empty()) {
        ShowDrawnBills();
        if (engine::Time::time() - vanishFrom_ > static_cast<double>(vanishing_.size()) * kBillRemoveStep) {
            vanishing_.clear();
            ShowDrawnBills();
            break;
        }
        co_await engine::NextFrame();
    }
}

void MoneyArea::Start() { EnsureReady(); }

void MoneyArea::GenerateMoney(int moneyNum) {
    if (!ready_) {
        // A station paid before the pile's first frame: restore the stored count first.
        EnsureReady();
    }
    engine::Vector3 p0 = moneyPos ? moneyPos->position() : transform()->position();
    int first = moneyCount + 1;
    int last = moneyCount + moneyNum;
    for (int i = first; i <= last; ++i) {
        if (layer < maxLayer) {
            if (i > kBillObjects) drawn_.push_back(currentPos);
            else if (moneyPrefab)
                world().Instantiate(moneyPrefab, currentPos, engine::QuatEuler(0.f, kBillYaw, 0.f), allMoney);
            if (i % col != 0 || i % row != 0) {
                currentPos.x += xGap;
            } else if (i % (row * col) != 0) {
                currentPos.z += zGap;
                currentPos.x = p0.x;
            } else {
                currentPos.x = p0.x;
                currentPos.y += yGap;
                layer += 1;
                currentPos.z = p0.z;
            }
        }
        moneyCount += 1;
    }
    Prefs::SetMoneyPile(moneyKey, moneyCount);
    ShowDrawnBills();
}

void MoneyArea::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    Collect(*other.gameObject());
}

void MoneyArea::Collect(engine::GameObject& player) {
    EnsureReady();
    if (moneyCount == 0) return;
    // The pile is emptied in the preference store before the purse is saved: the two are
    // separate files, and a kill between the writes must never pay a pile twice (at worst
    // it loses this one pile).
    const int collected = moneyCount;
    moneyCount = 0;
    layer = 0;
    Prefs::SetMoneyPile(moneyKey, 0);
    if (GameManager* gm = GameManager::instance.get()) gm->AddMoney(collected);
    currentPos = moneyPos ? moneyPos->position() : transform()->position();

    // The top bills go first: the drawn ones, then the objects below them.
    vanishing_ = std::move(drawn_);
    drawn_.clear();
    vanishFrom_ = engine::Time::time();
    if (engine::Transform* bills = allMoney.get()) {
        int k = static_cast<int>(vanishing_.size());
        for (int i = bills->childCount() - 1; i >= 0; --i, ++k)
            world().Destroy(bills->GetChild(i)->gameObject(), static_cast<float>(k) * kBillRemoveStep);
    }
    StartCoroutine(FlyToPlayer(engine::Ref<engine::Transform>(player.transform())));
    ShowDrawnBills();
    if (!vanishing_.empty()) StartCoroutine(VanishDrawnBills());
}

// Bill k from the top of the last collection goes k steps after it (the first at its
// frame's end): how many of those still lie there.
size_t MoneyArea::VanishingLeft() const {
    if (vanishing_.empty()) return 0;
    const double since = engine::Time::time() - vanishFrom_;
    const size_t gone = since <= 0 ? 1 : static_cast<size_t>(since / kBillRemoveStep) + 1;
    return gone < vanishing_.size() ? vanishing_.size() - gone : 0;
}

std::vector<engine::Vector3> MoneyArea::DrawnBills() const {
    std::vector<engine::Vector3> out = drawn_;
    const size_t left = VanishingLeft();
    out.insert(out.end(), vanishing_.begin(), vanishing_.begin() + static_cast<long>(left));
    return out;
}

engine::Routine MoneyArea::FlyToPlayer(engine::Ref<engine::Transform> player) {
    if (Prefs::Sound() == 0)
        if (engine::AudioSource* source = moneySource.get()) source->Play();
    for (int n = 0; n < kFlyingBills; ++n) {
        if (moneyPrefab) {
            engine::GameObject* bill = world().Instantiate(moneyPrefab, transform()->position(),
                                                          engine::QuatEuler(0.f, kBillYaw, 0.f));
            bill->AddComponent<MoneyFollowPlayer>()->target = player;
        }
        co_await engine::Wait(kFlyingBillGap);
    }
    if (AudioManager* audio = AudioManager::instance)
        if (engine::AudioSource* effects = audio->soundAudioSource.get()) effects->Stop();
}

}  // namespace game
