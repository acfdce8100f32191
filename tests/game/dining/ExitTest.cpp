// Leaving customers walk to the counter's exit point, clear of the point where new ones
// appear; a counter without one sends them back to where they started.
#include "DiningFixture.h"

namespace diningtest {
namespace {

// A customer made by the counter stands in the room and is told to leave; the walk is
// followed until it is removed. Returns where it was last seen.
Vector3 WalkOut(Dining& d, CostumerController* customer) {
    customer->transform()->SetParent(nullptr);
    customer->transform()->SetPosition({0.f, 0.f, -4.f});
    customer->meshAgent->Warp({0.f, 0.f, -4.f});
    customer->Leave();
    engine::Ref<CostumerController> walker(customer);
    Vector3 last = customer->transform()->position();
    for (int i = 0; i < 1200 && walker; ++i) {
        last = walker->transform()->position();
        d.Frame();
    }
    EXPECT_FALSE(walker) << "removed on arrival";
    return last;
}

TEST(CustomerExit, LeaversGoToTheExitPointNotTheSpawnPoint) {
    struct Case {
        const char* what;
        bool hasExit;
    };
    for (Case k : {Case{"counter with an exit point", true}, Case{"counter without one", false}}) {
        Dining d;
        d.Floor();
        CounterController* c = d.MakeCounter();
        const Vector3 exit{-12.f, 0.f, 6.f};
        if (k.hasExit) c->exitPos.Reset(d.Child("ExitPos", nullptr, exit)->transform());
        d.Frame();
        c->CreateCustomer();
        c->CreatefirstCustomer();
        ASSERT_EQ(c->customerLine->childCount(), 2) << k.what;
        auto* fromBirth = c->customerLine->GetChild(0)->gameObject()->GetComponent<CostumerController>();
        auto* fromFirst = c->customerLine->GetChild(1)->gameObject()->GetComponent<CostumerController>();
        const Vector3 birth = c->birthPos->position(), first = c->firstPos->position();
        // The guide's first customer, made inside, leaves by the exit too.
        EXPECT_NEAR(glm::distance(fromFirst->exitPos, k.hasExit ? exit : first), 0.f, 1e-4f) << k.what;

        Vector3 end = WalkOut(d, fromBirth);
        Vector3 want = k.hasExit ? exit : birth;
        EXPECT_LT(glm::distance(end, want), 0.3f) << k.what;
        if (k.hasExit) {
            EXPECT_GT(glm::distance(end, birth), 3.f) << k.what;
        }
    }
}

}  // namespace
}  // namespace diningtest
