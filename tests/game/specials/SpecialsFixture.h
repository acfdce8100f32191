#pragma once
// The special orders in a small room built in code, on the dining room's fixture (economy
// values, stage manager, player): the HUD with its delivery panel, and the special-order
// area with the scheduler, its waiting spot, its entrance and the two real customer
// prefabs as templates. The area is built with the lifecycle held; Start() brings it up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/Prefabs.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/dining/DiningFixture.h"
#include "game/specials/BigStomachKing.h"
#include "game/specials/SpecialCostumer.h"
#include "game/specials/SpecialCoustomerData.h"
#include "game/specials/SpecialOrderController.h"
#include "game/specials/SpecialsLinks.h"
#include "game/state/Prefs.h"
#include "game/ui/DeliveryPanel.h"
#include "game/ui/SpecialOrderTimes.h"
#include "game/ui/UIManager.h"
#include "support/GameFakes.h"

namespace specialstest {

using namespace game;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Transform;
using engine::Vector3;
using diningtest::kFrame;

using testsupport::FakeGuide;

struct Specials : diningtest::Dining {
    UIManager* hud = nullptr;
    DeliveryPanel* panel = nullptr;
    GameObject* area = nullptr;
    SpecialOrderController* orders = nullptr;
    Transform* endPos = nullptr;
    Transform* birthPos = nullptr;

    explicit Specials(int level = 1, int seed = 7) : Dining(seed) {
        SpecialOrderTimes::Forget();
        gm->currentLevel = level;
        MakeHud();
    }
    ~Specials() {
        // The data of the special customers outlives scenes; not tests.
        if (SpecialCoustomerData* data = SpecialCoustomerData::Instance.get())
            world.DestroyImmediate(data->gameObject());
        SpecialOrderTimes::Forget();
    }

    template <class W>
    W* Widget(const std::string& name, Transform* parent, bool active = true) {
        GameObject* go = Child(name, parent);
        go->SetActive(active);
        return go->AddComponent<W>();
    }
    GameObject* Holder(const std::string& name, Transform* parent, bool active = false) {
        GameObject* go = Child(name, parent);
        go->SetActive(active);
        return go;
    }

    void MakeHud() {
        world.HoldLifecycle();
        GameObject* root = world.CreateGameObject("HUD");
        hud = root->AddComponent<UIManager>();
        Transform* t = root->transform();
        GameObject* pgo = Child("DeliveryPanel", t);
        panel = pgo->AddComponent<DeliveryPanel>();
        Transform* p = pgo->transform();
        GameObject* delivery = Holder("Delivery", p);
        panel->deliveryUI.Reset(delivery);
        Transform* d = delivery->transform();
        panel->burgerTxt.Reset(Widget<engine::Text>("Burgers", d));
        panel->moneyTxt.Reset(Widget<engine::Text>("Money", d));
        panel->uiTimeTxt.Reset(Widget<engine::Text>("Time", d));
        panel->burgerProgress.Reset(Widget<engine::Slider>("Progress", d));
        panel->finishOrder.Reset(Holder("Finish", d));
        panel->getMoney.Reset(Widget<engine::Button>("Collect", d, false));
        GameObject* ads = Holder("CollectAds", d);
        Widget<engine::Button>("Watch", ads->transform());
        panel->getMoneyAds.Reset(ads);
        panel->deliveryIcon.Reset(Holder("DeliveryIcon", d));
        panel->bigCostumerIcon.Reset(Holder("BigIcon", d));
        GameObject* left = Holder("LeftLight", p);
        panel->leftLightUI.Reset(left);
        panel->leftLightBtn.Reset(left->AddComponent<engine::Button>());
        panel->leftLightUItime.Reset(Widget<engine::Text>("Time", left->transform()));
        GameObject* change = Holder("ChangeLevel", p);
        panel->changeLevelUI.Reset(change);
        panel->changeLevelBTN.Reset(Widget<engine::Button>("Go", change->transform()));
        panel->changeLevelTime.Reset(Widget<engine::Text>("Time", change->transform()));
        panel->changeLevelIocn01.Reset(Holder("Icon01", change->transform()));
        panel->changeLevelIocn02.Reset(Holder("Icon02", change->transform()));
        panel->debugTime.Reset(Widget<engine::Text>("DebugTime", p));
        panel->isCreat.Reset(Widget<engine::Text>("DebugIsCreat", p));
        panel->canCreat.Reset(Widget<engine::Text>("DebugCanCreat", p));
        hud->loadingScene.Reset(Holder("Loading", t));
        world.ReleaseLifecycle({root});
    }

    // The special-order area: waiting spot at (6, 0, 6), entrance at (-10, 0, 6).
    void MakeArea() {
        world.HoldLifecycle();
        area = world.CreateGameObject("SpecialOrderArea");
        Transform* t = area->transform();
        t->SetLocalPosition({6.f, 0.f, 6.f});
        orders = area->AddComponent<SpecialOrderController>();
        endPos = Child("EndPos", t)->transform();
        birthPos = Child("BirthPos", t, {-16.f, 0.f, 0.f})->transform();
        GameObject* templates = Holder("Templates", t);
        for (const char* path : {"Prefabs/Specials/SpecialCostumer", "Prefabs/Specials/BigStomachKing"}) {
            GameObject* copy = engine::Prefabs::Instantiate(path, templates->transform());
            EXPECT_NE(copy, nullptr) << engine::Prefabs::LastError();
            orders->specialCostumers.emplace_back(copy);
        }
        orders->endPos.Reset(endPos);
        orders->birthPos.Reset(birthPos);
    }
    // Brings the area up: Awake now, Start and the restore timer with the next frame.
    void StartArea() { world.ReleaseLifecycle({area}); }

    // An order in the store, as another scene or an earlier run left it.
    static void StoreOrder(int kind, int creatLevel, int delivered, int canSell = 1, float timeLeft = 200.f) {
        PlayerPrefs::SetInt("IsUnLockSpecialOrder", 1);
        PlayerPrefs::SetInt("IsCreat", 1);
        PlayerPrefs::SetInt("CreatLevel", creatLevel);
        PlayerPrefs::SetInt("SpecialOrderType", kind);
        PlayerPrefs::SetInt("BurgerNum", delivered);
        PlayerPrefs::SetInt("CanSell", canSell);
        PlayerPrefs::SetFloat("deliveryTime", timeLeft);
        PlayerPrefs::SetFloat("CreatTime", 0.f);
    }

    SpecialCostumer* Guest() const { return area ? area->GetComponentInChildren<SpecialCostumer>() : nullptr; }

    // The player walks into / stays in / leaves a customer's trigger volume.
    void Enter(OrderGuest* g) { g->OnTriggerStay(*playerBody); }
    void Leave(OrderGuest* g) { g->OnTriggerExit(*playerBody); }
    // The player stands in the trigger volume for `seconds`, as the physics steps would report it.
    void StandAt(OrderGuest* g, float seconds) {
        for (float t = 0.f; t < seconds; t += kFrame) {
            Enter(g);
            Frame();
        }
    }
};

}  // namespace specialstest
