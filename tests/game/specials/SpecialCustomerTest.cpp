// The special customer: walking in without deliveries on the way, taking its place (with and
// without a guide), taking food from the player, and walking out when its order is paid.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/specials/SpecialsFixture.h"

namespace {

using namespace specialstest;

// An order of kind 1 made at the first frame, the customer walking on a floor.
struct Walking : Specials {
    Walking() {
        Floor();
        PlayerPrefs::SetInt("IsUnLockSpecialOrder", 1);
        MakeArea();
        StartArea();
        Frame();
    }
    // Until the customer has taken its place.
    void Arrive() {
        for (int i = 0; i < 60 * 30 && Prefs::CanSell() != 1; ++i) Frame();
        ASSERT_EQ(Prefs::CanSell(), 1);
    }
};

TEST(SpecialCostumer, WalksInWithoutDeliveriesAndTakesItsPlaceWithPanelAndIndicator) {
    Walking s;
    SpecialCostumer* g = s.Guest();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->agent->enabled());
    s.Run(1.f);
    // On its way: collider off, so no delivery.
    EXPECT_FALSE(g->col->enabled());
    EXPECT_TRUE(g->animator->GetBool("Run"));
    s.GiveFood(3);
    s.StandAt(g, 0.3f);  // what a trigger would report if the collider were on
    EXPECT_TRUE(!g->col->enabled() || g->burgerNum == 0);

    s.Arrive();
    EXPECT_TRUE(g->col->enabled());
    EXPECT_FALSE(g->animator->GetBool("Run"));
    EXPECT_LT(engine::Distance(g->transform()->position(), s.endPos->position()), 0.5f);
    // No guide in this room: the panel and the indicator come up all the same.
    s.Frame(3);
    EXPECT_TRUE(g->itemPanel->activeSelf());
    EXPECT_TRUE(s.panel->leftLightUI->activeSelf());
}

TEST(SpecialCostumer, WithAGuideTheCameraTourShowsPanelAndIndicator) {
    Specials s;
    auto* guide = s.world.CreateGameObject("Guide")->AddComponent<FakeGuide>();
    s.MakeArea();
    s.StartArea();
    s.Run(1.f);  // no floor: it has arrived as soon as its check is armed
    SpecialCostumer* g = s.Guest();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(guide->targets.size(), 1u);
    EXPECT_EQ(guide->targets[0], g->gameObject());
    EXPECT_TRUE(g->itemPanel->activeSelf());
    EXPECT_TRUE(s.panel->leftLightUI->activeSelf());
}

TEST(SpecialCostumer, TakesFoodOnlyOnePerGateUpTo25AndNothingElse) {
    Specials s;
    s.MakeArea();
    s.StartArea();
    s.Run(1.f);
    SpecialCostumer* g = s.Guest();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(Prefs::CanSell(), 1);

    // Trash opens the delivery view and hands nothing over.
    ItemStack trash;
    trash.Push(engine::ObjectPool::Instance().GetObj("Prefabs/Trash"));
    ASSERT_TRUE(s.playerCarry->Carry(ItemType::Trash, trash));
    s.StandAt(g, 0.5f);
    EXPECT_TRUE(s.panel->deliveryUI->activeSelf());
    EXPECT_EQ(g->burgerNum, 0);
    EXPECT_EQ(s.panel->burgerTxt->text, "<color=green>0</color>/25");
    s.playerCarry->Pop();

    // Food: at most one item per 0.05 s, whatever the trigger reports.
    s.GiveFood(30);
    for (int i = 0; i < 6; ++i) {  // 0.1 s of frames, the trigger reporting four times a frame
        for (int k = 0; k < 4; ++k) s.Enter(g);
        s.Frame();
    }
    EXPECT_GE(g->burgerNum, 1);
    EXPECT_LE(g->burgerNum, 3);
    s.StandAt(g, 3.f);
    EXPECT_EQ(g->burgerNum, 25);
    EXPECT_EQ(s.playerCarry->carryCount, 5);  // the rest stays with the player
    EXPECT_EQ(Prefs::BurgerNum(), 25);
    EXPECT_FLOAT_EQ(g->animator->GetFloat("Carry"), 25.f);
    ASSERT_EQ(g->itemPos->childCount(), 25);
    s.Run(0.5f);  // the jumps have landed
    for (int i = 0; i < 25; ++i)
        EXPECT_NEAR(g->itemPos->GetChild(i)->localPosition().y, 0.3f * i, 1e-3f);
    EXPECT_TRUE(s.panel->getMoney->gameObject()->activeSelf());

    s.Leave(g);
    EXPECT_FALSE(s.panel->deliveryUI->activeSelf());
    EXPECT_FALSE(g->isOpen);
}

TEST(SpecialCostumer, PaidItWalksOutAndIsClearedAndTheNextOrderIsCountedDown) {
    Specials s;
    s.Floor();
    s.StoreOrder(1, 1, 25);
    s.MakeArea();
    s.StartArea();
    s.Run(0.3f);
    SpecialCostumer* g = s.Guest();
    ASSERT_NE(g, nullptr);
    engine::Ref<engine::GameObject> guest(g->gameObject());
    s.panel->SpecialOrderGetMoney();
    EXPECT_TRUE(g->isLeave);
    EXPECT_EQ(Prefs::IsCreat(), 0);
    EXPECT_FALSE(g->itemPanel->activeSelf());
    EXPECT_EQ(g->happyEffect->playCount(), 1);

    engine::LogCapture log;
    for (int i = 0; i < 60 * 40 && guest; ++i) s.Frame();
    ASSERT_FALSE(guest) << "it never got out";
    EXPECT_EQ(log.Count("isCleanSpecialCostumer"), 1u);
    EXPECT_EQ(Prefs::CanSell(), 0);
    EXPECT_FALSE(s.orders->isCreat);
    EXPECT_EQ(SpecialCostumer::orderBurger.Count(), 0);
    int kind = Prefs::SpecialOrderType();
    EXPECT_TRUE(kind == 1 || kind == 2);
    // The next one comes 240 s after the payment.
    float left = SpecialOrderTimes::CreatTime();
    EXPECT_LT(left, 240.f);
    s.Run(left - 0.5f);
    EXPECT_EQ(Prefs::IsCreat(), 0);
    s.Run(1.f);
    EXPECT_EQ(Prefs::IsCreat(), 1);
}

// The special customer's object serves the next order of its kind as well: it comes back from
// the pool holding nothing of the last order, and whoever held the last one holds nothing.
TEST(SpecialCostumer, TheNextOrderOfItsKindBringsTheSameObjectBackWithNothingOfTheLast) {
    Specials s;
    s.MakeArea();
    s.StartArea();
    s.Run(1.f);
    SpecialCostumer* g = s.Guest();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(Prefs::CanSell(), 1);
    s.GiveFood(4);
    s.StandAt(g, 1.f);
    ASSERT_EQ(g->burgerNum, 4);
    engine::Ref<GameObject> lastGuest(g->gameObject());
    engine::Ref<SpecialCostumer> lastPart(g);
    engine::ObjectPool& pool = engine::ObjectPool::Instance();
    const size_t parkedFood = pool.ParkedCount("Prefabs/Burger");

    // Its time runs out with the food in its hands; it walks out and is cleared.
    SpecialOrderTimes::SetDeliveryTime(0.1f);
    for (int i = 0; i < 60 * 10 && lastGuest; ++i) s.Frame();
    ASSERT_FALSE(lastGuest) << "it never got out";
    EXPECT_FALSE(lastPart);
    EXPECT_FALSE(s.orders->specialCostumer);
    EXPECT_EQ(pool.ParkedCount("Prefabs/Burger"), parkedFood + 4) << "its food goes back to the pool";
    EXPECT_EQ(SpecialCostumer::orderBurger.Count(), 0);

    // The next order, of the same kind, is due now.
    Prefs::SetSpecialOrderType(1);
    SpecialOrderTimes::SetCreatTime(0.f);
    s.Run(1.f);
    SpecialCostumer* next = s.Guest();
    ASSERT_EQ(next, g) << "made anew instead of taken from the pool";
    EXPECT_EQ(s.orders->specialCostumer.get(), next->gameObject());
    EXPECT_EQ(next->burgerNum, 0);
    EXPECT_EQ(next->itemPos->childCount(), 0);
    EXPECT_FLOAT_EQ(next->animator->GetFloat("Carry"), 0.f);
    EXPECT_FALSE(next->isLeave);
    EXPECT_EQ(Prefs::CanSell(), 1);  // it took its place as the first one did
    EXPECT_TRUE(next->itemPanel->activeSelf());
    s.GiveFood(2);
    s.StandAt(next, 1.f);
    EXPECT_EQ(next->burgerNum, 2);
}

}  // namespace
