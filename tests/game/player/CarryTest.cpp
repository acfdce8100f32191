/*
 * These tests check how a carrier takes items from a pile, gives them up again and empties its
 * stack into a trash box. Each one builds a scene, sets the capacity levels, makes a player or
 * staff carrier, and moves items with Carry and Pop or by letting the carrier stand in the box.
 * The item kind, the count, the limit and the staff's sleep calls are then compared with fixed
 * numbers. Levels and boosts reach a carrier through UpdateMax, so a test that changes them
 * afterwards calls it again.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/CarryMax.h"
#include "game/player/CarryTestKit.h"

namespace game {
namespace {

using testkit::Scene;

TEST(CarryLimit, FromLevelsAndBoost) {
    struct Case {
        bool player;
        int level;
        bool boost;
        int max;
    };
    // The player rows fit 2 + 3 x level, and with the boost that number x 1.8 cut to a whole one:
    // level 4 gives 14 x 1.8 = 25.2, so 25. The staff rows fit 1 + level.
    const Case cases[] = {
        {true, 0, false, 2},  {true, 5, false, 17}, {true, 5, true, 30}, {true, 0, true, 3},
        {true, 1, true, 9},   {true, 2, true, 14},  {true, 3, true, 19}, {true, 4, true, 25},
        {false, 0, false, 1}, {false, 5, false, 6},
        {false, 5, true, 6},  // the boost is the player's only
    };
    for (const Case& c : cases) {
        Scene s;
        // The other kind's level is held at 0, so reading the wrong one shows up in each row with
        // a level above 0.
        s.gm->playerCapacityLevel = c.player ? c.level : 0;
        s.gm->staffCapacityLevel = c.player ? 0 : c.level;
        auto carrier = s.MakeCarrier(c.player);
        carrier.carry->isRewardCaPlayerCapacity = c.boost;
        carrier.carry->UpdateMax();
        EXPECT_EQ(carrier.carry->max, c.max) << c.player << " " << c.level << " " << c.boost;
        EXPECT_EQ(carrier.carry->MaxCount, c.max);

        // Fill up to the limit: the last one refused.
        ItemStack pile = s.Pile(c.max + 1);
        // The pile holds one item more than the limit, so the refusal below comes from the limit
        // and not from an empty pile. The refused item must stay in the pile.
        for (int i = 0; i < c.max; ++i) ASSERT_TRUE(carrier.carry->Carry(ItemType::Burger, pile)) << i;
        EXPECT_TRUE(carrier.carry->isMax());
        EXPECT_FALSE(carrier.carry->Carry(ItemType::Burger, pile));
        EXPECT_EQ(pile.Count(), 1);
    }
}

TEST(CarryStack, OneKindAtATimeAndLastPopResetsIt) {
    Scene s;
    auto w = s.MakeCarrier(false);  // staff at level 0: one item
    ItemStack food = s.Pile(3), trash = s.Pile(3, "Prefabs/Trash"), packs = s.Pile(3, "Prefabs/PizzaPackage");

    // The first item is taken without a capacity test, even with no limit set yet.
    w.carry->MaxCount = 0;
    // Both limits are cleared, so a capacity test on the first item would refuse it.
    w.carry->max = 0;
    EXPECT_TRUE(w.carry->Carry(ItemType::Burger, food));
    EXPECT_EQ(w.carry->itemType, ItemType::Burger);
    EXPECT_FALSE(w.carry->Carry(ItemType::Trash, trash));
    EXPECT_FALSE(w.carry->Carry(ItemType::Package, packs));
    EXPECT_EQ(trash.Count(), 3);
    EXPECT_EQ(packs.Count(), 3);

    // Peeked after the first Carry, so this is the next item in the pile. Pop must return a
    // different one, the item that was on the hand.
    engine::GameObject* top = food.Peek();
    engine::GameObject* popped = w.carry->Pop();
    EXPECT_NE(popped, nullptr);
    EXPECT_NE(popped, top);
    EXPECT_EQ(w.carry->itemType, ItemType::Nothing);
    EXPECT_EQ(w.carry->carryCount, 0);
    EXPECT_EQ(w.staff->sleeps, 1);  // free for the next job

    // Now trash is welcome, with its own limit and spacing; food is not.
    EXPECT_TRUE(w.carry->Carry(ItemType::Trash, trash));
    EXPECT_EQ(w.carry->MaxCount, 999);
    EXPECT_FLOAT_EQ(w.carry->distance, 0.15f);
    EXPECT_TRUE(w.carry->Carry(ItemType::Trash, trash));
    EXPECT_FALSE(w.carry->Carry(ItemType::Burger, food));
    // A level change leaves a trash stack's limit alone.
    w.carry->UpdateMax();
    EXPECT_EQ(w.carry->MaxCount, 999);

    // Packages: the food limit and their own spacing.
    w.carry->Pop();
    // Two trash items are held, so two pops are needed. The sleep count goes from 1 to 2, not 3,
    // because it rises when the stack becomes empty and not with each pop.
    w.carry->Pop();
    EXPECT_EQ(w.staff->sleeps, 2);
    EXPECT_TRUE(w.carry->Carry(ItemType::Package, packs));
    // The limit falls back from trash's 999 to the staff limit for level 0.
    EXPECT_EQ(w.carry->MaxCount, 1);
    EXPECT_FLOAT_EQ(w.carry->distance, 0.45f);
}

TEST(CarryStack, EmptyPileOrEmptyStackChangesNothing) {
    Scene s;
    auto p = s.MakeCarrier(true);
    ItemStack none;
    EXPECT_FALSE(p.carry->Carry(ItemType::Burger, none));
    EXPECT_EQ(p.carry->itemType, ItemType::Nothing);

    // Must exist before Pop runs, or the message would not be captured. An empty Pop returns null,
    // logs once and leaves the count at 0 instead of taking it to -1.
    engine::LogCapture log;
    EXPECT_EQ(p.carry->Pop(), nullptr);
    EXPECT_EQ(p.carry->carryCount, 0);
    EXPECT_EQ(log.Count("Pop on an empty stack"), 1u);
}

TEST(CarryStack, PushStacksItemsOnHandAndFeedsBack) {
    Scene s;
    auto* signObj = s.world.CreateGameObject("MaxSign");
    // The component sits on its own object, apart from the sign it shows and hides, so hiding the
    // sign does not switch the component off.
    auto* sign = s.world.CreateGameObject("Head")->AddComponent<CarryMax>();
    sign->max.Reset(signObj);
    sign->ShowMax(false);
    auto p = s.MakeCarrier(true);  // level 0: two items
    // Turned away from the default rotation, so that an item which never copied its carrier's
    // facing would fail the check below.
    p.go->transform()->SetRotation(engine::QuatEuler(0.f, 90.f, 0.f));
    ItemStack pile = s.Pile(2);
    engine::GameObject* first = pile.Peek();
    first->transform()->SetPosition({5.f, 0.f, 5.f});

    ASSERT_TRUE(p.carry->Carry(ItemType::Burger, pile));
    EXPECT_EQ(first->transform()->parent(), p.carry->hand.get());
    EXPECT_EQ(p.carry->carryCount, 1);
    EXPECT_FLOAT_EQ(p.anim->GetFloat("Carry"), 1.f);
    EXPECT_EQ(sdk::Haptics::HeadlessCount(), 1);
    EXPECT_EQ(s.effects->clip, "take");
    EXPECT_EQ(s.effects->playCount(), 1);
    EXPECT_FALSE(sign->isMax);

    engine::GameObject* second = pile.Peek();
    ASSERT_TRUE(p.carry->Carry(ItemType::Burger, pile));
    EXPECT_TRUE(sign->isMax);
    EXPECT_TRUE(signObj->activeSelf());

    // Long enough for both flights to end; before that the local positions are still changing.
    s.world.Run(0.55f);
    // Item k lands at height 0.3 k on the hand and then faces like its carrier.
    EXPECT_NEAR(glm::length(first->transform()->localPosition() - engine::Vector3{0.f, 0.f, 0.f}), 0.f, 1e-4f);
    EXPECT_NEAR(glm::length(second->transform()->localPosition() - engine::Vector3{0.f, 0.3f, 0.f}), 0.f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(second->transform()->rotation(), p.go->transform()->rotation())), 1.f, 1e-5f);

    // Giving one away hides the sign and vibrates again; vibration off gives no pulse.
    p.carry->Pop();
    EXPECT_FALSE(sign->isMax);
    // Two takes and one give-away make three pulses. The next Pop runs with vibration off, so the
    // number stays at 3.
    EXPECT_EQ(sdk::Haptics::HeadlessCount(), 3);
    s.audio->isHaptic = false;
    p.carry->Pop();
    EXPECT_EQ(sdk::Haptics::HeadlessCount(), 3);
    EXPECT_FLOAT_EQ(p.anim->GetFloat("Carry"), 0.f);
}

TEST(CarryStack, StaffGetsNoFeedbackAndLoweredLimitKeepsItems) {
    Scene s;
    // A high player level must not matter to the staff carrier made next. It does matter to the
    // player below, whose limit is 17, or 30 with the boost.
    s.gm->playerCapacityLevel = 5;
    auto w = s.MakeCarrier(false);
    ItemStack pile = s.Pile(1);
    w.carry->Carry(ItemType::Burger, pile);
    w.carry->Pop();
    EXPECT_EQ(sdk::Haptics::HeadlessCount(), 0);
    EXPECT_EQ(s.effects->playCount(), 0);

    auto p = s.MakeCarrier(true);
    p.carry->isRewardCaPlayerCapacity = true;
    p.carry->UpdateMax();
    // Twenty fit under the boosted limit of 30, and the 21st is left over to be refused. When the
    // limit drops to 17 the 20 held items stay; the carrier just cannot take more.
    ItemStack more = s.Pile(21);
    for (int i = 0; i < 20; ++i) p.carry->Carry(ItemType::Burger, more);
    p.carry->isRewardCaPlayerCapacity = false;  // the boost ends
    p.carry->UpdateMax();
    EXPECT_EQ(p.carry->MaxCount, 17);
    EXPECT_EQ(p.carry->carryCount, 20);
    EXPECT_FALSE(p.carry->Carry(ItemType::Burger, more));
}

// A trash box trigger and a carrier whose capsule stands in it from the first step.
struct TrashScene : Scene {
    engine::GameObject* box;
    Carrier c;
    // The base Scene is complete before c is initialised, so MakeCarrier can already use its
    // world.
    explicit TrashScene(bool player) : c(MakeCarrier(player)) {
        box = world.CreateGameObject("TrashBox");
        box->tag = "TrashBox";
        box->transform()->SetPosition({0.f, 0.f, 0.f});
        auto* col = box->AddComponent<engine::BoxCollider>();
        col->isTrigger = true;
        // Centred on the origin, the box reaches from -2 to 2 on each axis: x = 20 is well outside
        // and the 0.5 used by Enter is inside.
        col->size = {4.f, 4.f, 4.f};
        c.go->AddComponent<engine::CharacterController>();
        c.go->transform()->SetPosition({20.f, 0.f, 0.f});  // outside until told
    }
    // Sets both limits to n directly, so the stack size does not depend on the capacity levels.
    // The items are carried as Burger although they were pooled under the trash path; the path
    // decides where they are parked later.
    void Fill(int n) {
        ItemStack pile = Pile(n, "Prefabs/Trash");
        c.carry->max = n;
        c.carry->MaxCount = n;
        for (int i = 0; i < n; ++i) c.carry->Carry(ItemType::Burger, pile);
    }
    // Just places the carrier. The world has to be stepped afterwards before the box has an
    // effect.
    void Enter() { c.go->transform()->SetPosition({0.5f, 0.f, 0.f}); }
};

TEST(TrashBox, PlayerThrowsTwelveAtEvenIntervals) {
    TrashScene t(true);
    t.Fill(12);
    t.world.Run(0.6f);  // items settled on the hand
    t.Enter();

    // One millisecond is small next to the expected interval of about 42 ms, so the gaps can be
    // measured closely.
    const float dt = 0.001f;
    std::vector<double> throws;
    int left = t.c.carry->carry.Count();
    double enteredAt = -1;
    // The bound of 1000 steps is one second. Twelve throws have 11 gaps of 0.5 / 12 s, about 0.46
    // s, so a stack that never empties ends the loop instead of hanging the test.
    for (int f = 0; f < 1000 && t.c.carry->itemType != ItemType::Nothing; ++f) {
        t.world.Step(dt);
        if (enteredAt < 0 && left != t.c.carry->carry.Count()) enteredAt = t.world.time.time;
        // A loop and not a single test: two items leaving in one step are stored as two equal
        // times, and the gap check then fails.
        while (left > t.c.carry->carry.Count()) {
            throws.push_back(t.world.time.time);
            --left;
        }
        if (!throws.empty() && t.c.carry->itemType != ItemType::Nothing) {
            // The stack itself shrinks with each throw, but carryCount holds its value until the
            // kind is reset. Code that reads it in between still sees the full 12.
            EXPECT_EQ(t.c.carry->carryCount, 12);  // not lowered while items fly
        }
    }
    ASSERT_EQ(throws.size(), 12u);
    EXPECT_FLOAT_EQ(t.c.carry->speed, 0.5f / 12.f);
    for (size_t i = 1; i < throws.size(); ++i) {
        double gap = throws[i] - throws[i - 1];
        EXPECT_GE(gap, 0.5 / 12 - 1e-6) << i;
        // A throw can happen only on a step, so it may come late; two steps of slack are allowed,
        // but hardly any for coming early.
        EXPECT_LE(gap, 0.5 / 12 + 2 * dt) << i;
    }
    EXPECT_EQ(t.c.carry->carryCount, 0);
    EXPECT_FLOAT_EQ(t.c.anim->GetFloat("Carry"), 0.f);
    EXPECT_EQ(t.effects->clip, "throw");

    // Each item lands in the box and goes back to the pool under its own name.
    t.world.Run(0.6f, dt);
    EXPECT_EQ(engine::ObjectPool::Instance().ParkedCount("Prefabs/Trash"), 12u);
}

TEST(TrashBox, PlayerIntervalRuleAndEmptyStack) {
    // Up to ten items the interval is 0.05 s. Above that it is 0.5 / n, about 0.045 s for 11,
    // which holds the whole stack to roughly half a second. Both rules give 0.05 at 10, so there
    // is no jump.
    EXPECT_FLOAT_EQ(CarryItemCtrl::ThrowInterval(1), 0.05f);
    EXPECT_FLOAT_EQ(CarryItemCtrl::ThrowInterval(10), 0.05f);
    EXPECT_FLOAT_EQ(CarryItemCtrl::ThrowInterval(11), 0.5f / 11.f);

    TrashScene t(true);
    // A marker that the interval rule does not give for the counts above; finding it unchanged
    // shows that no throwing was started.
    t.c.carry->speed = 0.1f;
    t.Enter();
    t.world.Run(0.2f);
    EXPECT_FLOAT_EQ(t.c.carry->speed, 0.1f);  // nothing happened
    EXPECT_EQ(t.c.carry->itemType, ItemType::Nothing);
}

TEST(TrashBox, StaffThrowsOnceArrivedThenRests) {
    TrashScene t(false);
    t.Fill(3);
    // The carrier stands in the box with this flag off, so being inside is not enough for staff to
    // throw.
    t.c.staff->canCarry = false;  // still walking
    t.Enter();
    t.world.Run(0.2f);
    EXPECT_EQ(t.c.carry->carry.Count(), 3);

    t.c.staff->canCarry = true;  // arrived
    t.world.Run(0.5f);
    // Throwing clears the flag itself, so staff must arrive again before the next round. Three
    // items give one sleep call, made for the emptied stack.
    EXPECT_FALSE(t.c.staff->canCarry);
    EXPECT_EQ(t.c.carry->carry.Count(), 0);
    EXPECT_EQ(t.c.carry->itemType, ItemType::Nothing);
    EXPECT_EQ(t.c.staff->sleeps, 1);
}

}  // namespace
}  // namespace game
