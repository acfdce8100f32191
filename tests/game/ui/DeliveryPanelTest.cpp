// The HUD's special-order panels: the countdown and its time-out, the texts, the delivery
// panel's buttons and what they pay, the indicator and the change-level panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/registry/GameComponents.h"
#include "game/state/GameManager.h"
#include "game/state/TempDataDir.h"
#include "game/state/ValueTemplate.h"
#include "game/ui/DeliveryPanel.h"
#include "game/ui/SpecialOrderTimes.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiFakes.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using game::DeliveryPanel;
using game::Prefs;
using game::SpecialOrderTimes;

// Counts what the panel tells a customer. timedOutWith starts at -1, so a time-out reported with 0
// items can be told from one that was not reported.
struct FakeGuest : game::ISpecialGuest {
    int angry = 0, paid = 0, timedOut = 0, timedOutWith = -1;
    void PlayAngry() override { ++angry; }
    void OrderPaid() override { ++paid; }
    void OrderTimedOut(int n) override {
        ++timedOut;
        timedOutWith = n;
    }
};

// Stands in for the scene's order scheduler. Awake registers it through Presence, which is how the
// panel code reaches it without a direct link. Clearing hasSpecial or hasEater makes that guest
// null. CanCreat and IsCreat are fixed, and the debug readout test expects exactly these two
// answers.
struct FakeOrders : engine::Component, game::ISpecialOrderScene {
    FakeGuest special, eater;
    bool hasSpecial = true, hasEater = true, atPlace = true;
    int headTips = 0;
    void Awake() override { game::Presence<game::ISpecialOrderScene>::Set(this); }
    void SetHeadTip() override { ++headTips; }
    bool CustomerAtPlace() const override { return atPlace; }
    game::ISpecialGuest* SpecialCostumerGuest() override { return hasSpecial ? &special : nullptr; }
    game::ISpecialGuest* BigEaterGuest() override { return hasEater ? &eater : nullptr; }
    bool CanCreat() const override { return false; }
    bool IsCreat() const override { return true; }
};

// Builds the HUD and its delivery panel by hand instead of from the prefab. Members are destroyed
// in reverse order, so the world goes before the data folder it works in.
struct Panel {
    testsupport::TempDataDir dir;
    engine::World world;
    game::GameManager* gm = nullptr;
    game::ValueTemplate* values = nullptr;
    game::UIManager* hud = nullptr;
    DeliveryPanel* p = nullptr;
    FakeOrders* orders = nullptr;

    explicit Panel(int level = 1) {
        // The order times are static and outlive a Panel. They are forgotten here and again in the
        // destructor, because several tests build more than one Panel in the same body. Tests
        // therefore store their order after the Panel exists.
        SpecialOrderTimes::Forget();
        world.MakeCurrent();
        GameObject* state = world.CreateGameObject("GameState");
        // The object is switched off before the manager is added, and the static instance is set
        // by hand below. The destructor has to clear that instance by hand as well.
        state->SetActive(false);
        gm = state->AddComponent<game::GameManager>();
        game::GameManager::instance = gm;
        gm->currentLevel = level;
        values = world.CreateGameObject("Values")->AddComponent<game::ValueTemplate>();
        // Payments by money level: level 0 pays 300, level 1 pays 500, and a level past the end,
        // such as 7, pays the last value, 800.
        values->specialCusotmerMoney = {300, 500, 800};
        orders = world.CreateGameObject("Orders")->AddComponent<FakeOrders>();

        // Holds back the lifecycle calls while the tree is built, so the HUD and the panel don't
        // wake up or start with half of their references still empty. ReleaseLifecycle below lets
        // the whole tree under root go at once.
        world.HoldLifecycle();
        GameObject* root = world.CreateGameObject("HUD");
        hud = root->AddComponent<game::UIManager>();
        hud->loadingScene.Reset(Hidden("Loading", root));
        GameObject* pgo = world.CreateGameObject("DeliveryPanel", root->transform());
        p = pgo->AddComponent<DeliveryPanel>();
        GameObject* delivery = Hidden("Delivery", pgo);
        p->deliveryUI.Reset(delivery);
        p->burgerTxt.Reset(Label("Burgers", delivery));
        p->moneyTxt.Reset(Label("Money", delivery));
        p->uiTimeTxt.Reset(Label("Time", delivery));
        p->burgerProgress.Reset(world.CreateGameObject("Progress", delivery->transform())->AddComponent<engine::Slider>());
        p->finishOrder.Reset(Hidden("Finish", delivery));
        p->getMoney.Reset(Hidden("Collect", delivery)->AddComponent<engine::Button>());
        // The advertisement choice is linked as a plain object with its button on a child, while
        // getMoney above is linked as the button itself. The tests read its visibility from the
        // object for that reason.
        GameObject* ads = Hidden("CollectAds", delivery);
        world.CreateGameObject("Watch", ads->transform())->AddComponent<engine::Button>();
        p->getMoneyAds.Reset(ads);
        p->deliveryIcon.Reset(Hidden("DeliveryIcon", delivery));
        p->bigCostumerIcon.Reset(Hidden("BigIcon", delivery));
        GameObject* left = Hidden("LeftLight", pgo);
        p->leftLightUI.Reset(left);
        p->leftLightBtn.Reset(left->AddComponent<engine::Button>());
        p->leftLightUItime.Reset(Label("Time", left));
        GameObject* change = Hidden("ChangeLevel", pgo);
        p->changeLevelUI.Reset(change);
        p->changeLevelBTN.Reset(world.CreateGameObject("Go", change->transform())->AddComponent<engine::Button>());
        p->changeLevelTime.Reset(Label("Time", change));
        p->changeLevelIocn01.Reset(Hidden("Icon01", change));
        p->changeLevelIocn02.Reset(Hidden("Icon02", change));
        p->debugTime.Reset(Label("DebugTime", pgo));
        p->isCreat.Reset(Label("DebugIsCreat", pgo));
        p->canCreat.Reset(Label("DebugCanCreat", pgo));
        // Must come after the last Reset above, because the start that follows reads the links.
        // The step after it has zero length, so it runs that start without taking time off a
        // countdown.
        world.ReleaseLifecycle({root});
        world.Step(0.f);  // the HUD's start wires the buttons
    }
    ~Panel() {
        game::GameManager::instance.Reset();
        SpecialOrderTimes::Forget();
    }
    // The object is already inactive when the caller adds a component to it, and the tests can
    // then see whether the panel code switches it on.
    GameObject* Hidden(const char* name, GameObject* parent) {
        GameObject* go = world.CreateGameObject(name, parent->transform());
        go->SetActive(false);
        return go;
    }
    engine::Text* Label(const char* name, GameObject* parent) {
        return world.CreateGameObject(name, parent->transform())->AddComponent<engine::Text>();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60.f);
    }
    // A running order of `kind` with `delivered` items and `left` seconds.
    static void Running(int kind, int delivered, float left, int creatLevel = 1) {
        // IsCreat says that an order exists, CanSell that it is running and accepts food. Tests
        // clear one of them after this call to show which of the two a rule depends on.
        PlayerPrefs::SetInt("IsCreat", 1);
        PlayerPrefs::SetInt("CanSell", 1);
        PlayerPrefs::SetInt("SpecialOrderType", kind);
        PlayerPrefs::SetInt("BurgerNum", delivered);
        PlayerPrefs::SetInt("CreatLevel", creatLevel);
        PlayerPrefs::SetFloat("deliveryTime", left);
        PlayerPrefs::SetFloat("CreatTime", 0.f);
    }
};

// Seconds are cut off, not rounded: 299.5 is 4 minutes and 59.5 seconds and reads "04m 59s", and
// 0.4 reads "00m 00s". The exact values 300 and 60 check that a full minute carries over.
TEST(DeliveryPanel, TimesReadInMinutesAndSecondsOnAllThreeLabels) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (Case c : {Case{299.5f, "04m 59s"}, Case{300.f, "05m 00s"}, Case{60.f, "01m 00s"}, Case{0.4f, "00m 00s"}}) {
        Panel s;
        Panel::Running(1, 0, c.seconds);
        s.p->ShowLightUITime();
        s.p->ShowChangeLevelTime();
        EXPECT_EQ(s.p->leftLightUItime->text, c.text);
        EXPECT_EQ(s.p->changeLevelTime->text, c.text);
    }
    Panel s;
    // One frame's time is added in advance, so about 299.5 seconds are left after the single frame
    // below. The half second keeps float error well away from a change of the text. This label is
    // filled by the running countdown, not by the two calls used above.
    Panel::Running(1, 0, 299.5f + 1.f / 60.f);
    s.Frame();
    EXPECT_EQ(s.p->uiTimeTxt->text, "04m 59s");
}

TEST(DeliveryPanel, WithoutARunningOrderNothingCountsButTheTimeLabelsShowTheStoredValue) {
    Panel s;
    Panel::Running(1, 3, 125.f);
    PlayerPrefs::SetInt("CanSell", 0);
    // A marker text, so that a label left alone can be told from one rewritten with the same time.
    s.p->uiTimeTxt->text = "untouched";
    // 90 frames are 1.5 seconds. The stored 125 seconds must survive them, while the other two
    // labels show it as 2 * 60 + 5, "02m 05s".
    s.Frame(90);
    EXPECT_FLOAT_EQ(SpecialOrderTimes::DeliveryTime(), 125.f);
    EXPECT_EQ(s.p->uiTimeTxt->text, "untouched");
    EXPECT_FALSE(s.p->deliveryIcon->activeSelf());
    EXPECT_EQ(s.p->leftLightUItime->text, "02m 05s");
    EXPECT_EQ(s.p->changeLevelTime->text, "02m 05s");
    EXPECT_FALSE(s.p->leftLightUI->activeSelf());
}

// Guards against time being taken off twice, once by the frame update and once by the
// once-a-second call. Two seconds from 300 must leave 298 within 0.001, and even one extra frame
// time, about 0.017, would break that.
TEST(DeliveryPanel, TheCountdownFallsByOneFrameTimePerFrameAndA300sOrderLasts300s) {
    Panel s;
    Panel::Running(2, 0, 300.f);
    s.hud->ShowLeftBTNUI();
    EXPECT_TRUE(s.p->leftLightUI->activeSelf());
    s.Frame(120);  // two seconds, two of them with the once-a-second call as well
    EXPECT_NEAR(SpecialOrderTimes::DeliveryTime(), 298.f, 1e-3f);
    EXPECT_TRUE(s.p->bigCostumerIcon->activeSelf());
    EXPECT_FALSE(s.p->deliveryIcon->activeSelf());
    // Together with the 120 frames above this makes 299 seconds, so about one second remains and
    // the order must still run. The 80 frames after it add 1.33 seconds and carry it past zero.
    // The margins on both sides absorb the rounding of some 18000 small subtractions.
    s.Frame(60 * 297);
    EXPECT_EQ(Prefs::CanSell(), 1) << "ended early, at " << SpecialOrderTimes::DeliveryTime();
    s.Frame(80);
    EXPECT_EQ(Prefs::CanSell(), 0);
}

// The third case has the customer not yet at the counter: the order still ends, but no guest is
// told of a time-out.
TEST(DeliveryPanel, ATimeOutEndsTheOrderAndSendsAwayTheCustomerThatIsHere) {
    struct Case {
        int kind;
        bool atPlace;
    };
    for (Case c : {Case{1, true}, Case{2, true}, Case{1, false}}) {
        Panel s;
        // 0.01 seconds is less than one frame of about 0.017, so the first frame already runs the
        // order out. The 6 delivered items give the time-out a count to pass on.
        Panel::Running(c.kind, 6, 0.01f);
        s.orders->atPlace = c.atPlace;
        s.p->deliveryUI->SetActive(true);
        s.Frame(2);
        EXPECT_EQ(Prefs::CanSell(), 0);
        EXPECT_EQ(Prefs::IsCreat(), 0);
        EXPECT_EQ(Prefs::BurgerNum(), 0);
        EXPECT_FLOAT_EQ(SpecialOrderTimes::CreatTime(), 240.f);
        EXPECT_FALSE(s.p->deliveryUI->activeSelf());
        EXPECT_FALSE(s.p->leftLightUI->activeSelf());
        EXPECT_GE(s.orders->headTips, 1);
        // The special customer below the scheduler is the one found first for the angry face.
        EXPECT_EQ(s.orders->special.angry, 1);
        // Kind 1 belongs to the special customer and kind 2 to the big eater. The angry face above
        // goes to the special guest in all three cases, but the time-out goes to the guest whose
        // order it was, and only if that guest is at the place.
        FakeGuest& sent = c.kind == 1 ? s.orders->special : s.orders->eater;
        EXPECT_EQ(sent.timedOut, c.atPlace ? 1 : 0);
        if (c.atPlace) {
            // The guest receives 6 although BurgerNum is 0 by now, so the count has to be read
            // before the order's stored values are cleared.
            EXPECT_EQ(sent.timedOutWith, 6);
        }
        EXPECT_EQ(s.gm->playerMoney, 0);
    }
}

TEST(DeliveryPanel, TheCountInGreenAndTheCollectButtonsOnlyWithEveryItemIn) {
    Panel s;
    s.p->deliveryUI->SetActive(true);
    // One item short: 24 / 25 fills the bar to 0.96, and the collect buttons and the finished mark
    // must stay hidden. The count is green already at this point, so the colour does not signal
    // completion.
    s.p->SetDeliveryUIBurger(24, 25);
    EXPECT_EQ(s.p->burgerTxt->text, "<color=green>24</color>/25");
    EXPECT_FLOAT_EQ(s.p->burgerProgress->value, 0.96f);
    EXPECT_FALSE(s.p->getMoney->gameObject()->activeSelf());
    EXPECT_FALSE(s.p->getMoneyAds->activeSelf());
    EXPECT_FALSE(s.p->finishOrder->activeSelf());
    EXPECT_EQ(s.p->moneyTxt->text, "300");
    s.p->SetDeliveryUIBurger(25, 25);
    EXPECT_EQ(s.p->burgerTxt->text, "<color=green>25</color>/25");
    EXPECT_TRUE(s.p->getMoney->gameObject()->activeSelf());
    EXPECT_TRUE(s.p->getMoneyAds->activeSelf());
    EXPECT_TRUE(s.p->finishOrder->activeSelf());
}

// Each block builds its own Panel, so money and guest counts start fresh. Payment has to end the
// order in the same step, since a second click or a late reward may follow.
TEST(DeliveryPanel, CollectingPaysOnceOrThreeTimesAfterAnAdvertisementButNeverTwice) {
    uitest::FakeAds ads;
    {
        Panel s;
        Panel::Running(1, 25, 100.f);
        s.p->specialCostumerMoneyLevel = 7;  // past the end of the list: its last value
        // Goes through the button's click event, which also proves that the HUD's start wired it.
        s.p->getMoney->onClick.Invoke();
        EXPECT_EQ(s.gm->playerMoney, 800);
        EXPECT_EQ(Prefs::IsCreat(), 0);
        EXPECT_EQ(Prefs::CanSell(), 0);
        EXPECT_EQ(Prefs::BurgerNum(), 0);
        EXPECT_FLOAT_EQ(SpecialOrderTimes::CreatTime(), 240.f);
        EXPECT_EQ(s.orders->special.paid, 1);
        EXPECT_EQ(s.orders->eater.paid, 0);
        // The tally is kept by kind of order: paying a special customer must not count as a big
        // eater's order.
        EXPECT_EQ(game::SpecialOrderTally::Completed(s.world, 1), 1);
        EXPECT_EQ(game::SpecialOrderTally::Completed(s.world, 2), 0);
    }
    {
        Panel s;
        Panel::Running(2, 25, 100.f);
        s.p->specialCostumerMoneyLevel = 1;
        s.p->deliveryUI->SetActive(true);
        s.p->SetDeliveryUIBurger(25, 25);
        EXPECT_EQ(s.p->moneyTxt->text, "500");
        s.p->AdsSpecialOrderGetMoney();
        // The reward asked for is named DoubleMoney, yet the payment is three times the amount
        // shown: 3 * 500 = 1500.
        EXPECT_EQ(ads.asked.back(), sdk::RewardType::DoubleMoney);
        EXPECT_EQ(s.gm->playerMoney, 1500);  // three times what the panel shows
        EXPECT_EQ(s.orders->eater.paid, 1);
    }
    {
        // The reward of an advertisement still running arrives after the plain button.
        struct LateAds : sdk::IRewardedAds {
            std::function<void()> pending;
            // Keeps the reward callback instead of running it, so the test decides when the
            // advertisement ends.
            void ShowRewardAds(sdk::RewardType, std::function<void()> onReward) override { pending = std::move(onReward); }
        } late;
        sdk::IRewardedAds::SetPlain(&late);
        Panel s;
        Panel::Running(1, 25, 100.f);
        // The advertisement is asked for first and stays pending while the plain button pays 300
        // and ends the order. When the callback runs afterwards it must find no order left. Paying
        // again would give 300 + 900 = 1200.
        s.p->AdsSpecialOrderGetMoney();
        s.p->SpecialOrderGetMoney();
        ASSERT_TRUE(late.pending);
        late.pending();
        EXPECT_EQ(s.gm->playerMoney, 300);
        EXPECT_EQ(s.orders->special.paid, 1);
        // late is destroyed at the end of this block, and the blocks below need the outer fake
        // again.
        sdk::IRewardedAds::SetPlain(&ads);
    }
    {
        // The watchdog dropped the order while the big eater was being served: "IsCreat" is
        // 0, but the order still takes food and shows its buttons, so it pays, once.
        Panel s;
        Panel::Running(2, 25, 100.f);
        PlayerPrefs::SetInt("IsCreat", 0);
        // IsCreat is 0 for both calls, so CanSell has to decide. It is 1 for the first call, which
        // pays 300 and clears it, and the second call then pays nothing.
        s.p->SpecialOrderGetMoney();
        s.p->SpecialOrderGetMoney();
        EXPECT_EQ(s.gm->playerMoney, 300);
        EXPECT_EQ(s.orders->eater.paid, 1);
        EXPECT_EQ(Prefs::CanSell(), 0);
    }
    {
        Panel s;
        Panel::Running(1, 25, 100.f);
        ads.grant = false;  // closed early
        // Without the reward the order is left as it was, so the player can still collect by
        // either button.
        s.p->AdsSpecialOrderGetMoney();
        EXPECT_EQ(s.gm->playerMoney, 0);
        EXPECT_EQ(Prefs::IsCreat(), 1);
        ads.grant = true;
    }
}

// The choice compares the order's restaurant, stored as CreatLevel, with the current level. The
// first block has 1 and 1, the second has the player in 3 and the order in 1.
TEST(DeliveryPanel, TheIndicatorOpensTheDeliveryPanelHereAndTheChangeLevelPanelElsewhere) {
    {
        Panel s;
        Panel::Running(1, 9, 100.f);
        s.p->leftLightBtn->onClick.Invoke();
        EXPECT_TRUE(s.p->deliveryUI->activeSelf());
        EXPECT_EQ(s.p->burgerTxt->text, "<color=green>9</color>/25");
        EXPECT_FALSE(s.p->changeLevelUI->activeSelf());
    }
    Panel s(3);
    Panel::Running(2, 9, 100.f, 1);
    s.p->leftLightBtn->onClick.Invoke();
    EXPECT_FALSE(s.p->deliveryUI->activeSelf());
    EXPECT_TRUE(s.p->changeLevelUI->activeSelf());
    EXPECT_FALSE(s.p->changeLevelIocn01->activeSelf());
    EXPECT_TRUE(s.p->changeLevelIocn02->activeSelf());
    // The destination comes from the order's restaurant, not from the current level 3.
    EXPECT_EQ(DeliveryPanel::TargetSceneName(), "Game_1");
}

TEST(DeliveryPanel, TheChangeLevelButtonTravelsToTheOrdersRestaurant) {
    Panel s(1);
    std::filesystem::path root = std::filesystem::path(s.dir.path) / "assets";
    std::filesystem::create_directories(root / "scenes");
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before the scene is asked for.
    std::ofstream(root / "scenes" / "Game_7.json") << R"({"objects": [{"name": "Seven"}]})";
    engine::Assets::SetRoot(root.string());
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    Panel::Running(1, 0, 100.f, 7);
    s.p->changeLevelUI->SetActive(true);
    s.p->changeLevelBTN->onClick.Invoke();
    EXPECT_FALSE(s.p->changeLevelUI->activeSelf());
    EXPECT_TRUE(s.hud->loadingScene->activeSelf());
    EXPECT_EQ(Prefs::ShowAnim(), 1);
    // Travel takes a number of frames. The loop stops as soon as the scene is active and gives up
    // after three seconds, so a failure ends in the check below and not in an endless wait.
    for (int i = 0; i < 60 * 3 && engine::SceneManager::GetActiveScene().name != "Game_7"; ++i) s.Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game_7");
    // The asset root is static and would otherwise still name this test's temporary folder after
    // it is deleted.
    engine::Assets::SetRoot("");
}

TEST(DeliveryPanel, TheChangeLevelButtonStaysUsableWhenThereIsNoSuchRestaurant) {
    Panel s(1);
    // No scene exists for restaurant 42. The button must find that out before it locks itself or
    // raises the loading screen, or the player would be stuck behind it.
    Panel::Running(1, 0, 100.f, 42);
    s.p->changeLevelBTN->onClick.Invoke();
    EXPECT_TRUE(s.p->changeLevelBTN->interactable);
    EXPECT_FALSE(s.hud->loadingScene->activeSelf());
}

TEST(DeliveryPanel, TheDebugReadoutKeepsItsWording) {
    Panel s;
    // 12.5 has an exact float value, so the expected text does not depend on rounding.
    PlayerPrefs::SetFloat("CreatTime", 12.5f);
    PlayerPrefs::SetInt("IsCreat", 1);
    PlayerPrefs::SetInt("CreatLevel", 2);
    s.p->ShowDebugInfo();
    EXPECT_EQ(s.p->debugTime->text, "creatTime:  12.5       recreatTime; 0");
    EXPECT_EQ(s.p->isCreat->text, "1 mean isCreat: 1     creatLevel: 2");
    EXPECT_EQ(s.p->canCreat->text, "canCreat: False      isCreat: True");
    // The scheduler is removed at once, without a frame in between. The readout must then cope
    // with no scheduler registered and say "is lock" instead of asking it.
    s.world.DestroyImmediate(s.orders->gameObject());
    s.p->ShowDebugInfo();
    EXPECT_EQ(s.p->canCreat->text, "is lock");
}

}  // namespace
