/*
 * Checks the swinging door and the waiting line in the dining test room. The door tests call the
 * trigger callbacks by hand with walkers turned to a set angle, then read the two animator flags
 * and the head count, so no time has to pass. The queue tests advance simulated time instead: the
 * spawner adds walkers to the shared list, the walkers head for places along the line, and the
 * picker takes the head off that same list. The queue's references are wired while the lifecycle
 * is held, and time runs only after it is released.
 */
#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "game/dining/DiningFixture.h"
#include "game/dining/DoorOpen.h"
#include "game/dining/SimpleQueue.h"

namespace diningtest {
namespace {

// A door at the origin whose forward axis is +Z.
struct Door {
    // The raw pointers below refer to objects in this world, so they are good only as long as this
    // member lives.
    Dining d;
    DoorOpen* door = nullptr;
    engine::Animator* anim = nullptr;
    Door() {
        GameObject* go = d.world.CreateGameObject("Door");
        go->AddComponent<engine::BoxCollider>()->isTrigger = true;
        anim = go->AddComponent<engine::Animator>();
        door = go->AddComponent<DoorOpen>();
    }
    // The tag doubles as the object's name. The walker stays at the origin, because the tests hand
    // its collider straight to the callbacks and only its facing counts.
    engine::Collider* Walker(const char* tag, float facingY) {
        GameObject* go = d.world.CreateGameObject(tag);
        go->tag = tag;
        go->transform()->SetLocalRotation(engine::QuatEuler(0.f, facingY, 0.f));
        return go->AddComponent<engine::SphereCollider>();
    }
};

TEST(Door, SwingsTheWayTheWalkerGoes) {
    struct Case {
        const char* tag;
        float facing;  // degrees about the vertical; 0 is the door's forward
        bool open, outOpen;
    };
    // The angle to the door's forward axis picks the flag. At 30 degrees the cosine is about 0.87
    // and Open is expected; at 150 it is about -0.87 and OutOpen is. At 90 and -90 the walker goes
    // sideways, the cosine is about zero, and Open is expected on both sides.
    const Case cases[] = {{"Customer", 0.f, true, false},   {"Player", 180.f, false, true},
                          {"Worker", 90.f, true, false},    {"Customer", -90.f, true, false},
                          {"Player", 150.f, false, true},   {"Worker", 30.f, true, false}};
    for (const Case& k : cases) {
        Door s;
        engine::Collider* w = s.Walker(k.tag, k.facing);
        s.door->OnTriggerEnter(*w);
        EXPECT_EQ(s.anim->GetBool("Open"), k.open) << k.tag << " " << k.facing;
        EXPECT_EQ(s.anim->GetBool("OutOpen"), k.outOpen) << k.tag << " " << k.facing;
        s.door->OnTriggerExit(*w);
        EXPECT_FALSE(s.anim->GetBool("Open"));
        EXPECT_FALSE(s.anim->GetBool("OutOpen"));
        EXPECT_EQ(s.door->count, 0);
    }
}

TEST(Door, OpensBothWaysAndClosesWhenTheLastHasLeft) {
    Door s;
    engine::Collider* in = s.Walker("Customer", 0.f);
    engine::Collider* out = s.Walker("Player", 180.f);
    // The crate faces the same way as the outgoing player, so if its tag were ignored it would
    // raise OutOpen and the count.
    engine::Collider* crate = s.Walker("Untagged", 180.f);
    s.door->OnTriggerEnter(*crate);
    EXPECT_EQ(s.door->count, 0);
    EXPECT_FALSE(s.anim->GetBool("OutOpen"));

    s.door->OnTriggerEnter(*in);
    s.door->OnTriggerEnter(*out);
    EXPECT_TRUE(s.anim->GetBool("Open"));
    EXPECT_TRUE(s.anim->GetBool("OutOpen"));
    // One of two counted walkers is gone here. Both flags must stay up, including the one the
    // leaver raised, until the count falls to zero.
    s.door->OnTriggerExit(*in);
    s.door->OnTriggerExit(*crate);  // holds nothing
    EXPECT_TRUE(s.anim->GetBool("Open"));
    EXPECT_TRUE(s.anim->GetBool("OutOpen"));
    s.door->OnTriggerExit(*out);
    EXPECT_FALSE(s.anim->GetBool("Open"));
    EXPECT_FALSE(s.anim->GetBool("OutOpen"));
    EXPECT_FALSE(s.door->enterIn);
    EXPECT_FALSE(s.door->enterOut);
}

// A queue whose line runs from (0, 0, 0) towards (5, 0, 0), and a walker template with an
// agent and a figure two levels down.
struct Queue {
    Dining d;
    GameObject* root = nullptr;
    CustomerController* list = nullptr;
    CustomerCreater* spawner = nullptr;
    GameObject* templ = nullptr;

    explicit Queue(bool withEnds = true) {
        d.world.HoldLifecycle();
        root = d.world.CreateGameObject("Queue");
        list = root->AddComponent<CustomerController>();
        if (withEnds) {
            // Without these two ends the list has no direction to follow, which is the case the
            // diagonal test asks for.
            list->firstTrans.Reset(d.Child("First", root->transform())->transform());
            list->lastTrans.Reset(d.Child("Last", root->transform(), {5.f, 0.f, 0.f})->transform());
        }
        spawner = root->AddComponent<CustomerCreater>();
        spawner->delayed = 1.f;
        spawner->father.Reset(root->transform());
        spawner->start.Reset(d.Child("Start", root->transform(), {-5.f, 0.f, 0.f})->transform());
        templ = d.world.CreateGameObject("Walker");
        // The template is switched off so that it is not a walker itself; the spawned ones are
        // checked to be active.
        templ->SetActive(false);
        // A distance other than zero on the template lets the spawn test see that the spawned
        // walkers' agents have had it set to 0.
        templ->AddComponent<engine::NavMeshAgent>()->stoppingDistance = 1.f;
        templ->AddComponent<CustomerMovement>();
        GameObject* body = d.Child("Body", templ->transform());
        d.Child("Figure", body->transform())->AddComponent<engine::Animator>();
        spawner->customer.Reset(templ);
        d.world.ReleaseLifecycle({root, templ});
    }
    GameObject* Spawned(int k) const { return list->avaters[static_cast<size_t>(k)].get(); }
    // Follows the first child twice, Body and then Figure, so it depends on the template keeping
    // exactly that nesting.
    static engine::Animator* Figure(GameObject* w) {
        return w->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Animator>();
    }
};

TEST(SimpleQueue, SpawnsFifteenOneUnitApart) {
    Queue q;
    // The two runs add up to 1.05 seconds and so straddle the one-second delay: nothing at 0.95,
    // one walker just after 1.
    q.d.Run(0.95f);
    EXPECT_TRUE(q.list->avaters.empty());
    q.d.Run(0.1f);
    ASSERT_EQ(q.list->avaters.size(), 1u);
    q.d.Run(40.f);
    EXPECT_EQ(q.spawner->count, 15);
    ASSERT_EQ(q.list->avaters.size(), 15u);
    EXPECT_FALSE(q.spawner->IsInvoking("Creater"));
    for (int k = 0; k < 15; ++k) {
        GameObject* w = q.Spawned(k);
        EXPECT_TRUE(w->activeSelf());
        EXPECT_EQ(w->transform()->parent(), q.root->transform());
        auto* agent = w->GetComponent<engine::NavMeshAgent>();
        // Walker 0 stands one unit past First and walker 14 at (15, 0, 0), well beyond Last at 5.
        // The end point therefore gives the line its direction, not its length.
        EXPECT_NEAR(glm::distance(agent->destination(), Vector3(static_cast<float>(k + 1), 0.f, 0.f)), 0.f, 1e-4f) << k;
        EXPECT_EQ(agent->stoppingDistance, 0.f);
    }
}

TEST(SimpleQueue, WithoutAnEndPointTheLineRunsDiagonally) {
    Queue q(false);
    q.d.Run(1.05f);
    ASSERT_EQ(q.list->avaters.size(), 1u);
    auto* agent = q.Spawned(0)->GetComponent<engine::NavMeshAgent>();
    EXPECT_NEAR(glm::distance(agent->destination(), Vector3(0.5f, 0.5f, 0.5f)), 0.f, 1e-4f);
}

TEST(SimpleQueue, WalkersStopRunningOnArrivalAndThePickerDropsTheHead) {
    Queue q;
    // This test checks where a walker really gets to, so it lays a floor; the other queue tests
    // read destinations only.
    q.d.Floor();
    GameObject* pickerGo = q.d.world.CreateGameObject("Picker");
    auto* picker = pickerGo->AddComponent<CustomerPickUpMeals>();
    picker->removeAvater.Reset(q.list);
    picker->b = 100.f;
    q.d.Run(1.05f);
    GameObject* first = q.Spawned(0);
    EXPECT_TRUE(Queue::Figure(first)->GetBool("Run"));
    // From Start at (-5, 0, 0) to the first place at (1, 0, 0) is six units, which must be walked
    // within these six seconds.
    q.d.Run(6.f);
    EXPECT_FALSE(Queue::Figure(first)->GetBool("Run"));
    EXPECT_LT(glm::distance(first->transform()->position(), Vector3(1.f, 0.f, 0.f)), 0.1f);

    size_t before = q.list->avaters.size();
    picker->a = 0.f;
    picker->b = 2.f;
    q.d.Run(2.05f);
    ASSERT_EQ(q.list->avaters.size(), before);  // one more spawned, one dropped
    // The unchanged size alone could not tell which walker was dropped, so the head is compared by
    // identity.
    EXPECT_NE(q.Spawned(0), first);
    EXPECT_TRUE(first->activeSelf());  // dropped from the list only
    EXPECT_LT(glm::distance(first->transform()->position(), Vector3(1.f, 0.f, 0.f)), 0.1f);
}

}  // namespace
}  // namespace diningtest
