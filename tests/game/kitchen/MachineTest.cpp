/*
 * Runs food machines in simulated time and checks how they fill, stop, hand items to carriers and
 * react to upgrades. Each test builds its own MachineScene, changes it through the node, the
 * carriers or the preferences, then steps the world just short of a deadline and just past it.
 * Items come either from the machine's own timer or from Fill, which leaves the clock where it
 * was. Counters, staff registry and guide are found through Presence, so a test that needs one
 * creates it and sets it there.
 */
#include <gtest/gtest.h>

#include "engine/random/Random.h"
#include "engine/store/PlayerPrefs.h"
#include "game/kitchen/MachineKit.h"

namespace game {
namespace {

using testkit::FakeGuide;
using testkit::FakePoint;
using testkit::FakeRegistry;
using testkit::MachineScene;

TEST(MachineLevel, PeriodAndCapacityPerLevel) {
    const std::pair<float, int> table[] = {{2.f, 8}, {1.5f, 14}, {1.125f, 20}, {0.84375f, 26}, {0.6328125f, 32}};
    for (int level = 1; level <= 5; ++level) {
        EXPECT_EQ(FoodMachine::TimeOfLevel(level), table[level - 1].first) << level;
        EXPECT_EQ(FoodMachine::MaxCountOfLevel(level), table[level - 1].second) << level;
    }
}

TEST(Machine, RegistersWithItsNodeAndTakesItsLevel) {
    MachineScene<BurgerMachineController> s(3);
    EXPECT_EQ(s.m->stageNode.get(), s.node);
    EXPECT_EQ(s.node->childComponent.get(), s.m);
    EXPECT_EQ(s.m->level, 3);
    // Level 3 holds 8 + 2 * 6 items, which shows the level came from the node and not from a
    // default of 1.
    EXPECT_EQ(s.m->MaxCount, 20);
    EXPECT_EQ(s.effect->playCount(), 1);  // a level above 1, at registration too
    EXPECT_TRUE(s.fire->activeSelf());
    EXPECT_TRUE(s.animator->GetBool("On"));

    // At level 1 there is no upgrade to celebrate, so registering must not play the effect.
    MachineScene<BurgerMachineController> first(1);
    EXPECT_EQ(first.effect->playCount(), 0);
}

TEST(Machine, LevelOneFillsWithEightInSixteenSecondsThenStops) {
    MachineScene<BurgerMachineController> s;
    // Started by hand so that the silence checked below can only come from the machine stopping
    // it.
    s.sound->Play();
    // One item every 2 s: the seventh came at 14 s and the eighth is due at 16 s, just after this
    // point.
    s.world.Run(15.9f);
    EXPECT_EQ(s.m->Count, 7);
    EXPECT_FALSE(s.sign->activeSelf());
    s.world.Run(0.15f);
    EXPECT_EQ(s.m->Count, 8);
    EXPECT_EQ(s.m->burgerStack.Count(), 8);
    EXPECT_TRUE(s.sign->activeSelf());
    EXPECT_FALSE(s.fire->activeSelf());
    EXPECT_FALSE(s.animator->GetBool("On"));
    EXPECT_FALSE(s.sound->isPlaying());
    EXPECT_EQ(s.m->burger.get(), s.m->burgerStack.Peek());
    EXPECT_EQ(s.m->burger->name, "Prefabs/Burger");
    // Long enough for five more periods, so a machine that kept producing would show it in Count.
    s.world.Run(10.f);
    EXPECT_EQ(s.m->Count, 8);
}

TEST(Machine, TakingFromFullRestartsAtOnceNextItemAtNextTick) {
    MachineScene<BurgerMachineController> s;
    auto p = s.MakeBodyCarrier(true);
    // With room for a single item the carrier takes one and no more, which keeps Count at exactly
    // 7 for the checks below.
    p.carry->max = p.carry->MaxCount = 1;
    s.world.Run(17.f);  // full since 16 s; ticks at 18, 20, ...
    ASSERT_TRUE(s.sign->activeSelf());
    int plays = s.sound->playCount();

    s.Enter(p);
    s.world.Run(0.1f);
    EXPECT_EQ(p.carry->carryCount, 1);
    EXPECT_EQ(s.m->Count, 7);
    EXPECT_FALSE(s.sign->activeSelf());
    EXPECT_TRUE(s.fire->activeSelf());
    EXPECT_TRUE(s.animator->GetBool("On"));
    EXPECT_EQ(s.sound->playCount(), plays + 1);  // "Sound" is 0: sound on

    // The clock goes from 17.1 to 17.85 s. The tick at 18 s still belongs to the old rhythm; a
    // timer restarted by the take would not deliver until about 19 s.
    s.world.Run(0.75f);  // 17.85 s
    EXPECT_EQ(s.m->Count, 7);
    s.world.Run(0.2f);  // past 18 s
    EXPECT_EQ(s.m->Count, 8);
    EXPECT_TRUE(s.sign->activeSelf());
}

TEST(Machine, SoundOffShowsEffectButPlaysNoWorkingSound) {
    MachineScene<CoffeeMachineController> s;
    // The preference is inverted: 1 means sound off and 0 means on.
    engine::PlayerPrefs::SetInt("Sound", 1);
    auto p = s.MakeBodyCarrier(true);
    s.Fill(8);
    ASSERT_TRUE(s.sign->activeSelf());
    const int plays = s.sound->playCount();
    s.Enter(p);
    s.world.Run(0.1f);
    // The carrier's capacity is left at its default here, so the test asks only that something was
    // taken.
    EXPECT_LT(s.m->Count, 8);
    EXPECT_TRUE(s.fire->activeSelf());
    EXPECT_EQ(s.sound->playCount(), plays);
    EXPECT_FALSE(s.sound->isPlaying());
}

TEST(Machine, WorkingSoundPlaysFromTheStartAndAgainOnceSoundIsBackOn) {
    MachineScene<BurgerMachineController> s;
    s.world.Step(0.02f);
    EXPECT_TRUE(s.sound->isPlaying());  // built and working: it hums from its first frame
    // Silenced by hand, so that any later playing must have been started by a production step.
    s.sound->Stop();
    engine::PlayerPrefs::SetInt("Sound", 1);
    // Covers the step at 2 s, which reads the preference and stays quiet.
    s.world.Run(2.1f);  // a production step with the sound off
    EXPECT_FALSE(s.sound->isPlaying());
    engine::PlayerPrefs::SetInt("Sound", 0);
    // Covers the step at 4 s. Changing the preference does nothing by itself; the sound returns
    // only when the machine next produces.
    s.world.Run(2.f);  // the next step hears the switch
    EXPECT_TRUE(s.sound->isPlaying());
    // Two timed items are already there, so these calls are certain to reach the capacity of 8.
    s.Fill(8);
    EXPECT_FALSE(s.sound->isPlaying());  // full: quiet
}

TEST(Machine, TakenPlaceIsRefilledFirst) {
    MachineScene<BurgerMachineController> s;
    auto p = s.MakeBodyCarrier(true);
    p.carry->max = p.carry->MaxCount = 1;
    s.Fill(3);
    // Items alternate between left and right, and each pair sits 0.3 higher: item 2 is on the left
    // again, at 0.3.
    const std::pair<engine::Transform*, float> expect[] = {
        {s.m->leftPos.get(), 0.f}, {s.m->rightPos.get(), 0.f}, {s.m->leftPos.get(), 0.3f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.m->burgerStack.At(i)->transform()->parent(), expect[i].first) << i;
        EXPECT_FLOAT_EQ(s.m->burgerStack.At(i)->transform()->localPosition().y, expect[i].second) << i;
    }
    engine::GameObject* top = s.m->burgerStack.Peek();
    s.Enter(p);
    s.world.Run(0.1f);
    ASSERT_EQ(p.carry->carry.Peek(), top);  // the left item at 0.3 went
    // The place follows from what is left on the pile: two items remain, so the new one is item 2
    // again, left at 0.3. A side that merely alternated with each product would put it on the
    // right.
    s.m->Produce();
    engine::GameObject* next = s.m->burgerStack.Peek();
    EXPECT_EQ(next->transform()->parent(), s.m->leftPos.get());
    EXPECT_FLOAT_EQ(next->transform()->localPosition().y, 0.3f);
}

TEST(Machine, KindsStackTheirOwnItems) {
    struct Expect {
        const char* key;
        float heights[3];
        // True when the items form one column; false when the first two stand on different
        // anchors.
        bool sameAnchor;
    };
    // A generic lambda, because each MachineScene<M> is a type of its own.
    auto check = [](auto& s, const Expect& e) {
        s.Fill(3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s.m->burgerStack.At(i)->name, e.key);
            EXPECT_FLOAT_EQ(s.m->burgerStack.At(i)->transform()->localPosition().y, e.heights[i]) << e.key << i;
        }
        bool same = s.m->burgerStack.At(0)->transform()->parent() == s.m->burgerStack.At(1)->transform()->parent();
        EXPECT_EQ(same, e.sameAnchor) << e.key;
    };
    MachineScene<BurgerMachineController> burger;
    check(burger, {"Prefabs/Burger", {0.f, 0.f, 0.3f}, false});
    MachineScene<CoffeeMachineController> coffee;
    check(coffee, {"Prefabs/Coffee1", {0.f, 0.f, 0.3f}, false});
    MachineScene<DonutMachineController> donut;
    check(donut, {"Prefabs/Doughnut", {0.f, 0.f, 0.35f}, false});
    MachineScene<PizzaMachineController> pizza;
    // Pizzas rise by 0.2 with each item in a single column, whereas the other kinds gain height
    // only with every second item.
    check(pizza, {"Prefabs/Pizza", {0.f, 0.2f, 0.4f}, true});
}

// The full sign stays at its place over the machine while the full pile is lower, and stands
// just over the top item of a pile that reaches past it (a 26-pizza oven), so the pile does
// not hide it.
TEST(Machine, FullSignStandsOverAPileTallerThanItsPlace) {
    struct Case {
        int level;
        engine::Vector3 sign;
    };
    // The top pizza lies at 0.3 + 7 * 0.2 = 1.7 for 8 items, below the sign's 2.5, and at 0.3 + 25
    // * 0.2 = 5.3 for 26.
    const engine::Vector3 pile{0.55f, 0.3f, -0.95f};  // 8 pizzas reach 1.7, 26 reach 5.3
    // Level 4 holds 26, so the sign is expected 0.7 above the top item, at height 6.0 and with the
    // pile's own x and z.
    for (const Case& c : {Case{1, {0.f, 2.5f, 0.f}}, Case{4, pile + engine::Vector3{0.f, 25 * 0.2f + 0.7f, 0.f}}}) {
        MachineScene<PizzaMachineController> s(c.level);
        // The anchor is moved before the first item exists, so the whole pile and the sign are
        // placed from it.
        s.m->pizzaPos->SetLocalPosition(pile);
        s.Fill(s.m->MaxCount);
        ASSERT_TRUE(s.sign->activeSelf()) << c.level;
        const engine::Vector3 at = s.sign->transform()->position();
        EXPECT_NEAR(glm::length(at - c.sign), 0.f, 1e-4f) << c.level << ": " << at.x << " " << at.y << " " << at.z;
    }
}

TEST(Machine, OneItemPerGateForPlayerAndStaffTogether) {
    // Level 5 holds 32 items and 23 are put in, so there is stock for both carriers for the whole
    // run.
    MachineScene<BurgerMachineController> s(5);
    s.gm->playerCapacityLevel = 5;
    s.gm->staffCapacityLevel = 5;
    auto p = s.MakeBodyCarrier(true);
    auto w = s.MakeBodyCarrier(false);
    p.carry->UpdateMax();
    w.carry->UpdateMax();
    s.Fill(23);
    s.Enter(p);
    s.Enter(w);

    std::vector<double> takes;
    int last = s.m->Count;
    // 400 frames of 0.005 s make 2 s, while the gate between two hand-outs is 0.05 s, or ten
    // frames.
    for (int f = 0; f < 400; ++f) {
        s.world.Step(0.005f);  // short frames, so the gate and not the frame sets the pace
        // Count may only rise by production; any drop is hand-outs in this frame.
        for (; last > s.m->Count; --last) takes.push_back(s.world.time.time);
        // Also follows Count upwards after a production step, so the next drop is measured from
        // the new level.
        last = s.m->Count;
    }
    ASSERT_GT(takes.size(), 10u);
    // Two items leaving in one frame are recorded with the same time, so their gap of 0 would fail
    // here. The small allowance covers rounding in the summed time.
    for (size_t i = 1; i < takes.size(); ++i) EXPECT_GE(takes[i] - takes[i - 1], 0.05 - 1e-6) << i;
    EXPECT_GT(p.carry->carryCount, 0);
    EXPECT_GT(w.carry->carryCount, 0);
}

TEST(Machine, FullStaffIsSentOnInTheSameStep) {
    MachineScene<BurgerMachineController> s;
    auto w = s.MakeBodyCarrier(false);  // staff level 0: one item fills it
    s.Fill(4);
    s.Enter(w);

    // No counter yet: it waits, full, where it is.
    s.world.Run(0.2f);
    EXPECT_EQ(w.carry->carryCount, 1);
    // Being full is not enough to be sent off: without a counter in Presence there is nowhere to
    // go.
    EXPECT_TRUE(w.staff->navs.empty());

    auto* counter = s.world.CreateGameObject("Counter")->AddComponent<FakePoint>();
    Presence<ICounterPoint>::Set(counter);
    // The waiting member is noticed without having to take another item first, and Count below
    // confirms that only one ever left.
    s.world.Run(0.05f);
    ASSERT_EQ(w.staff->navs.size(), 1u);
    EXPECT_EQ(w.staff->navs[0], counter->transform());
    EXPECT_EQ(s.m->Count, 3);

    // With a packing table, either place; without, always the counter.
    auto* intake = s.world.CreateGameObject("Intake")->AddComponent<FakePoint>();
    Presence<IPackageIntake>::Set(intake);
    // A fixed seed makes the choices between the two places the same on each run.
    engine::Random::InitState(7);
    int toCounter = 0, toIntake = 0;
    // Each round empties the carrier, replaces the item and makes the member available again, so
    // it is served and sent exactly once.
    for (int i = 0; i < 40; ++i) {
        w.carry->Pop();
        s.m->Produce();
        w.staff->canCarry = true;
        s.world.Run(0.1f);
        engine::Transform* to = w.staff->navs.back();
        (to == counter->transform() ? toCounter : toIntake) += 1;
        ASSERT_TRUE(to == counter->transform() || to == intake->transform());
    }
    EXPECT_EQ(toCounter + toIntake, 40);
    // A loose bound out of 40: it shows that both places are used without demanding an even split.
    EXPECT_GT(toCounter, 5);
    EXPECT_GT(toIntake, 5);
    // One trip from before the packing table existed plus 40 from the loop; a repeated order for
    // the same load would raise this.
    EXPECT_EQ(w.staff->navs.size(), 41u);

    // A staff member still walking (canCarry false) is not served.
    w.carry->Pop();
    w.staff->canCarry = false;
    int before = s.m->Count;
    // The clock stands near 4.25 s and the next production is due at 6 s, so an unchanged Count
    // really means that nothing was handed out.
    s.world.Run(0.2f);
    EXPECT_EQ(s.m->Count, before);
}

TEST(Machine, UpgradeWhileFullResumesProduction) {
    MachineScene<DonutMachineController> s;
    s.Fill(8);
    ASSERT_TRUE(s.sign->activeSelf());
    s.node->AreaUnlock();  // to level 2
    EXPECT_EQ(s.m->level, 2);
    EXPECT_EQ(s.m->MaxCount, 14);
    // The period of level 2, 2 * 0.75, is in force at once and not only after the next item.
    EXPECT_FLOAT_EQ(s.m->time, 1.5f);
    EXPECT_FALSE(s.sign->activeSelf());
    EXPECT_TRUE(s.fire->activeSelf());
    EXPECT_TRUE(s.animator->GetBool("On"));
    EXPECT_EQ(s.effect->playCount(), 1);
    // Stops 0.05 s before the new period ends; the 0.1 s further down carries the clock past it.
    s.world.Run(1.45f);
    EXPECT_EQ(s.m->Count, 8);  // the timer restarted at the upgrade
    s.world.Run(0.1f);
    EXPECT_EQ(s.m->Count, 9);
}

TEST(Machine, OffersItselfToStaffEveryThreeSeconds) {
    MachineScene<PizzaMachineController> s;
    auto* reg = s.world.CreateGameObject("Staff")->AddComponent<FakeRegistry>();
    Presence<IStaffRegistry>::Set(reg);
    // Reaches just past the third offer, at 9 s, and stays well short of a fourth.
    s.world.Run(9.1f);
    ASSERT_EQ(reg->offers.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Offer i is due at 3 * (i + 1) seconds; the allowance absorbs the length of a frame.
        EXPECT_NEAR(reg->offers[i].first, 3.0 * static_cast<double>(i + 1), 0.02);
        EXPECT_EQ(reg->offers[i].second, s.m->aiTarget.get());
    }
}

TEST(Machine, GuideHoldsPlayerAtBurgerMachineOnly) {
    MachineScene<BurgerMachineController> b;
    auto* g = b.world.CreateGameObject("Guide")->AddComponent<FakeGuide>();
    // While this is set the guide keeps the player from taking burgers, although two are ready and
    // the player stands in the trigger.
    g->stop = true;
    Presence<IGuideHold>::Set(g);
    auto p = b.MakeBodyCarrier(true);
    b.Fill(2);
    b.Enter(p);
    b.world.Run(0.2f);
    EXPECT_EQ(p.carry->carryCount, 0);
    g->stop = false;
    // The same 0.2 s is now enough for both items, so the zero above was the guide's doing and not
    // a lack of time.
    b.world.Run(0.2f);
    EXPECT_EQ(p.carry->carryCount, 2);

    MachineScene<CoffeeMachineController> c;
    auto* g2 = c.world.CreateGameObject("Guide")->AddComponent<FakeGuide>();
    g2->stop = true;
    // Presence is set per interface and not per world, so this scene has to put its own guide in
    // place.
    Presence<IGuideHold>::Set(g2);
    auto p2 = c.MakeBodyCarrier(true);
    c.Fill(2);
    c.Enter(p2);
    c.world.Run(0.2f);
    EXPECT_EQ(p2.carry->carryCount, 2);
}

TEST(MachineBadges, RefreshedAfterLevelUpUntilLastLevel) {
    // Three levels, so that the second unlock already reaches the last one.
    MachineScene<BurgerMachineController> s(1, 3);
    s.world.Run(0.15f);
    EXPECT_EQ(s.Badge(0), 3);  // Time
    EXPECT_EQ(s.Badge(1), 0);  // Max

    // Plants a badge that a refresh would not choose, so that the refresh can be seen when it
    // happens.
    s.m->setState->ResetUpStete(0, UpStateType::Worker);
    s.node->AreaUnlock();  // level 2 of 3
    s.world.Run(0.05f);
    EXPECT_EQ(s.Badge(0), 2);  // not yet: 0.1 s after the level-up
    s.world.Run(0.1f);
    EXPECT_EQ(s.Badge(0), 3);  // Worker replaced by Time

    // Planted again before the last unlock: a refresh would overwrite it, but at the last level
    // none follows, and index 1 stays even after twice the usual delay.
    s.m->setState->ResetUpStete(1, UpStateType::Money);
    s.node->AreaUnlock();  // level 3: the last
    s.world.Run(0.2f);
    EXPECT_EQ(s.Badge(1), 1);  // kept as it was
}

}  // namespace
}  // namespace game
