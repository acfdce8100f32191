/*
 * Checks a CostumerController without a counter: its looks, its tray, its seat and its walks. Food
 * goes by Push onto the tray, MoveToTable makes a chair its parent, and after turning it sits,
 * unloads onto the table's stack and reports itself seated. Without a floor it simply counts as
 * arrived, which keeps the seating tests short; the walking test builds a floor and follows the
 * customer until it is destroyed back at its birth point.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Time.h"
#include "game/dining/DiningFixture.h"

namespace diningtest {
namespace {

GameObject* Burger() { return engine::ObjectPool::Instance().GetObj("Prefabs/Burger"); }

TEST(Customer, LooksAreChosenEvenlyAndOneAtATime) {
    Dining d;
    CostumerController* c = d.Customer({0.f, 0.f, 0.f});
    ASSERT_EQ(c->skins.size(), 3u);
    std::array<int, 4> counts{};
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) {
        c->ChangeSkin();
        int shown = 0;
        for (auto& skin : c->skins) shown += skin->activeSelf() ? 1 : 0;
        ASSERT_LE(shown, 1);
        // ShownSkin() + 1 moves the range -1..2 to 0..3, where 0 stands for no skin shown, a look
        // as likely as each of the three skins.
        counts[static_cast<size_t>(c->ShownSkin() + 1)] += 1;
    }
    for (int k = 0; k < 4; ++k) {
        // 500 are expected per look; one standard deviation is about 19, so the margin of 90 makes
        // a failure by chance very unlikely.
        EXPECT_GT(counts[static_cast<size_t>(k)], draws / 4 - 90) << k;
        EXPECT_LT(counts[static_cast<size_t>(k)], draws / 4 + 90) << k;
    }
}

TEST(Customer, StacksReceivedFoodOnItsTray) {
    Dining d;
    CostumerController* c = d.Customer({0.f, 0.f, 0.f});
    // Turned by 30 degrees so the rotation check has something to find: items must take the
    // customer's rotation, not stay at identity.
    c->transform()->SetRotation(engine::QuatEuler(0.f, 30.f, 0.f));
    EXPECT_FALSE(c->tray->activeSelf());
    std::vector<GameObject*> items = {Burger(), Burger(), Burger()};
    for (GameObject* item : items) {
        item->transform()->SetPosition({3.f, 1.f, 0.f});
        c->Push(item);
    }
    EXPECT_TRUE(c->tray->activeSelf());
    EXPECT_EQ(c->carryCount, 3);
    EXPECT_FLOAT_EQ(c->animator->GetFloat("Carry"), 3.f);
    d.Run(0.35f);
    for (int k = 0; k < 3; ++k) {
        Transform* t = items[static_cast<size_t>(k)]->transform();
        EXPECT_EQ(t->parent(), c->hand.get());
        EXPECT_NEAR(glm::distance(t->localPosition(), Vector3(0.f, 0.3f * static_cast<float>(k), 0.f)), 0.f, 1e-4f) << k;
        EXPECT_NEAR(std::abs(glm::dot(t->rotation(), c->transform()->rotation())), 1.f, 1e-4f);
    }
}

TEST(Customer, SitsByTheChairsTagAndFacesTheTable) {
    struct Case {
        const char* tag;
        const char* pose;
    };
    const Case cases[] = {{"FoodTable", "BarSit"}, {"SofaTable", "SofaSit"}, {"Untagged", "Sit"}};
    for (const Case& k : cases) {
        Dining d;
        TableController* table = d.MakeTable(2, {4.f, 0.f, 0.f});
        Transform* chair = table->GetChair();
        chair->gameObject()->tag = k.tag;
        CostumerController* c = d.Customer({0.f, 0.f, 0.f});
        c->MoveToTable(chair);
        EXPECT_EQ(c->transform()->parent(), chair);
        EXPECT_EQ(c->table.get(), table);
        d.Run(0.55f);  // no route here: it counts as arrived and starts turning
        // The turn takes about half a second: no pose at 0.55 s, seated by 1.1 s. It carries no
        // food, so it reports to the table without unloading first.
        EXPECT_FALSE(c->animator->GetBool(k.pose)) << k.tag;
        d.Run(0.55f);
        for (const char* pose : {"BarSit", "SofaSit", "Sit"})
            EXPECT_EQ(c->animator->GetBool(pose), std::string(pose) == k.pose) << k.tag << " " << pose;
        EXPECT_NEAR(std::abs(glm::dot(c->transform()->rotation(), chair->rotation())), 1.f, 1e-5f);
        EXPECT_EQ(table->customerOnSeat, 1);
    }
}

TEST(Customer, PutsFourItemsOnTheTableOverAFifthOfASecondThenReportsOnce) {
    Dining d;
    TableController* table = d.MakeTable(2, {4.f, 0.f, 0.f});
    CostumerController* c = d.Customer({0.f, 0.f, 0.f});
    for (int i = 0; i < 4; ++i) c->Push(Burger());
    c->MoveToTable(table->GetChair());
    std::vector<double> put;
    double reported = -1;
    for (int i = 0; i < 120; ++i) {
        // Both counts are compared around each frame, which dates a change to that frame. Two
        // items in one frame would leave fewer than four entries in put.
        int before = table->burgerStack.Count();
        int seated = table->customerOnSeat;
        d.Frame();
        if (table->burgerStack.Count() != before) put.push_back(engine::Time::time());
        if (table->customerOnSeat != seated) {
            EXPECT_LT(reported, 0.0) << "reports once";
            reported = engine::Time::time();
        }
    }
    ASSERT_EQ(put.size(), 4u);
    EXPECT_NEAR(put.back() - put.front(), 0.15, 0.02);  // one per 0.05 s: 0.2 s from the first wait
    EXPECT_GE(reported, put.back());
    EXPECT_EQ(table->customerOnSeat, 1);
    EXPECT_EQ(c->carryCount, 0);
    EXPECT_FALSE(c->tray->activeSelf());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(table->burgerStack.At(k)->transform()->parent(), table->burgerPos.get());
}

TEST(Customer, WalksUpTheLineAndBackToWhereItWasCreated) {
    Dining d;
    d.Floor();
    // The floor's mesh is baked in this frame, so it has to run before SetNav asks for a route.
    d.Frame();
    const Vector3 birth{-6.f, 0.f, 3.f}, slot{2.f, 0.f, 3.f};
    CostumerController* c = d.Customer(birth);
    c->SetNav(slot);
    // With a route, moving up subtracts from the destination, not from where it stands.
    d.Run(0.2f);
    // 2 - 1 = 1 on X, while counting from where it stands, still near -6, would send it backwards.
    c->MoveForward({1.f, 0.f, 0.f});
    EXPECT_NEAR(glm::distance(c->meshAgent->destination(), Vector3(1.f, 0.f, 3.f)), 0.f, 1e-4f);
    d.Run(5.f);
    EXPECT_FALSE(c->isRun);
    EXPECT_FALSE(c->animator->GetBool("Run"));
    EXPECT_LT(glm::distance(c->transform()->position(), Vector3(1.f, 0.f, 3.f)), 0.25f);

    // Seated at a chair point, then told to leave by its table.
    GameObject* chair = d.Child("Seat", nullptr, c->transform()->position());
    c->transform()->SetParent(chair->transform());
    // Pose and load are set by hand to stand for a finished meal, so that Leave has something to
    // reset.
    c->animator->SetBool("Sit", true);
    c->animator->SetFloat("Carry", 2.f);
    c->Leave();
    EXPECT_EQ(c->transform()->parent(), nullptr);
    EXPECT_FALSE(c->animator->GetBool("Sit"));
    EXPECT_FLOAT_EQ(c->animator->GetFloat("Carry"), 0.f);
    EXPECT_TRUE(c->isLeaving);
    EXPECT_NEAR(glm::distance(c->meshAgent->destination(), birth), 0.f, 1e-4f);

    engine::Ref<CostumerController> walker(c);
    Vector3 last = c->transform()->position();
    for (int i = 0; i < 600 && walker; ++i) {
        // Stored before the frame, because the customer can be gone after it; this is how the
        // place of removal is known.
        last = walker->transform()->position();
        d.Frame();
    }
    EXPECT_FALSE(walker) << "removed on arrival";
    EXPECT_LT(glm::distance(last, birth), 0.3f);
}

}  // namespace
}  // namespace diningtest
