#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class TriggerTest : public PhysicsTest {
protected:
    // A trigger pad at the origin and a walker standing on it, both listening.
    void PadAndWalker() {
        // The pad is made before the walker, and the expected logs rely on that: while neither has
        // registered again, the pad's line comes first.
        pad = Make("Pad", Vector3(0.f));
        // The tag is the part after the slash in the walker's entries, "Pad/Pad". Left unset it
        // would read "Untagged", as in the tests that use plain Make.
        pad->tag = "Pad";
        // With this size the pad reaches from -1 to 1 in x and z, so a walker at x = 0.5 is inside
        // and one at x = 5 is well clear.
        padBox = Box(pad, Vector3(2.f, 1.f, 2.f), true);
        Listen(pad);
        // The walker brings the Rigidbody that a contact needs, since the pad has none, and the
        // tag "Player" seen in the pad's entries.
        walker = Walker("Walker", Vector3(0.f));
        Listen(walker);
    }
    GameObject* pad = nullptr;
    BoxCollider* padBox = nullptr;
    GameObject* walker = nullptr;
};

TEST_F(TriggerTest, EnterThenStayEachStepThenExitOnce) {
    PadAndWalker();
    // Moved off before the first step, so the pair has no contact yet and the Enter below can be
    // tied to the move back in.
    walker->transform()->SetPosition(Vector3(5.f, 0.f, 0.f));
    EXPECT_EQ(StepLog(), Log{});

    walker->transform()->SetPosition(Vector3(0.5f, 0.f, 0.f));
    EXPECT_EQ(StepLog(), (Log{"Pad:Enter:Walker/Player", "Walker:Enter:Pad/Pad"}));
    EXPECT_EQ(StepLog(), (Log{"Pad:Stay:Walker/Player", "Walker:Stay:Pad/Pad"}));
    walker->transform()->SetPosition(Vector3(-0.5f, 0.f, 0.5f));  // moving inside changes nothing
    EXPECT_EQ(StepLog(), (Log{"Pad:Stay:Walker/Player", "Walker:Stay:Pad/Pad"}));

    walker->transform()->SetPosition(Vector3(5.f, 0.f, 0.f));
    EXPECT_EQ(StepLog(), (Log{"Pad:Exit:Walker/Player", "Walker:Exit:Pad/Pad"}));
    EXPECT_EQ(StepLog(), Log{});
    // The contact must be dropped from the physics store as well, not merely fall silent.
    EXPECT_EQ(physics().ContactCount(), 0u);
}

TEST_F(TriggerTest, LeavingOnePadForAnotherReportsExitFirst) {
    GameObject* a = Make("A", Vector3(0.f));
    // The two pads span x from -0.5 to 0.5 and from 2.5 to 3.5, so one jump from x = 3 to x = 0
    // ends one contact and begins the other in the same step.
    Box(a, Vector3(1.f), true);
    GameObject* b = Make("B", Vector3(3.f, 0.f, 0.f));
    Box(b, Vector3(1.f), true);
    Listen(a);
    Listen(b);
    GameObject* w = Walker("W", Vector3(3.f, 0.f, 0.f));
    // Uses up the Enter on B, so that the next log holds the results of the jump alone.
    StepLog();
    w->transform()->SetPosition(Vector3(0.f));
    // A was created first, yet B's line leads: exits go out before enters, whatever the order of
    // creation. W has no listener, so just the pads speak.
    EXPECT_EQ(StepLog(), (Log{"B:Exit:W/Player", "A:Enter:W/Player"}));
}

// A floor-wide zone among a row of small pads (the sweep keeps the widest parts apart): a
// walker on the zone is in it wherever the zone's edges lie along the sweep's axis, and in
// the pad under it only.
class FloorZoneTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(FloorZoneTest, AFloorWideZoneAmongSmallPadsIsSeenWhereverItReaches) {
    const float zoneX = GetParam();
    Box(Make("Zone", Vector3(zoneX, 0.f, 0.f)), Vector3(44.f, 1.f, 44.f), true);
    for (int i = 0; i < 12; ++i) Box(Make("Pad" + std::to_string(i), Vector3(-22.f + 4.f * i, 0.f, 0.f)), Vector3(1.f), true);
    GameObject* w = Walker("W", Vector3(0.f));
    Listen(w);
    for (int i = 0; i < 12; ++i) {
        const float x = -22.f + 4.f * i;
        w->transform()->SetPosition(Vector3(x, 0.f, 0.f));
        StepLog();
        Log want;
        if (std::abs(x - zoneX) <= 22.f) want.push_back("W:Stay:Zone/Untagged");
        want.push_back("W:Stay:Pad" + std::to_string(i) + "/Untagged");
        EXPECT_EQ(StepLog(), want) << "at x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, FloorZoneTest, ::testing::Values(-20.f, 0.f, 20.f));

// The room's fixed parts are kept from step to step: one that moves, changes its shape or
// flag, gains a body or is put under one is seen as it is now at the next step.
TEST_F(TriggerTest, AFixedPartThatChangesIsSeenAsItIsNowAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void()> change;
        Log heard;
    };
    const std::vector<Case> cases = {
        {"moved onto the walker",
         [this] { pad->transform()->SetPosition(walker->transform()->position()); },
         {"Pad:Enter:Walker/Player", "Walker:Enter:Pad/Pad"}},
        {"grown to reach the walker", [this] { padBox->size = Vector3(13.f, 1.f, 1.f); },
         {"Pad:Enter:Walker/Player", "Walker:Enter:Pad/Pad"}},
        {"given a body over the other pad",
         [this] { pad->AddComponent<Rigidbody>()->isKinematic = true; },
         {"Pad:Enter:Other/Untagged", "Other:Enter:Pad/Pad"}},
        {"put under the walker over the other pad",
         [this] { pad->transform()->SetParent(walker->transform()); },
         {"Pad:Enter:Other/Untagged", "Walker:Enter:Other/Untagged", "Other:Enter:Pad/Pad"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A small pad over a bigger fixed one, six metres from a walker.
        pad = Make("Pad", Vector3(6.f, 0.f, 0.f));
        pad->tag = "Pad";
        padBox = Box(pad, Vector3(1.f), true);
        Listen(pad);
        GameObject* o = Make("Other", Vector3(6.f, 0.f, 0.f));
        Box(o, Vector3(2.f), true);
        Listen(o);
        walker = Walker("Walker", Vector3(0.f));
        Listen(walker);
        EXPECT_EQ(StepLog(), Log{});
        EXPECT_EQ(StepLog(), Log{});  // the fixed parts are kept now
        c.change();
        EXPECT_EQ(StepLog(), c.heard);
        Ref<GameObject> left(pad);
        world.DestroyImmediate(walker);
        if (left) world.DestroyImmediate(pad);
        world.DestroyImmediate(o);
    }
}

// Which pairs make contacts: at least one trigger and at least one body.
struct PairCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // A flag has no effect on a side whose body is "cc", because Side returns before it reaches
    // Box.
    bool aTrigger, bTrigger;
    // Side compares these strings exactly and treats any other text like "", so a misspelt kind
    // quietly builds a side without a body.
    const char* aBody;  // "", "rb", "parentRb", "cc"
    const char* bBody;
    bool contact;
};

class TriggerPairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {
protected:
    // Builds one side of the pair at the origin. Both sides therefore always overlap, and the
    // result depends on trigger flags and bodies alone.
    Collider* Side(const std::string& name, bool trigger, const std::string& body) {
        GameObject* root = Make(name, Vector3(0.f));
        GameObject* holder = root;
        if (body == "parentRb") {
            root->AddComponent<Rigidbody>();
            // The collider goes on a child while the body stays on the root, so this kind makes a
            // contact only if the body is looked for up the hierarchy.
            holder = Make(name + "Child", Vector3(0.f), root->transform());
        } else if (body == "rb") {
            root->AddComponent<Rigidbody>();
        } else if (body == "cc") {
            // The controller is itself the collider, so no box is added and the listener goes on
            // the root beside it.
            auto* cc = root->AddComponent<CharacterController>();
            Listen(root);
            return cc;  // a mover is always solid
        }
        // The listener sits with the collider. For "parentRb" that is the child, so the root that
        // carries the body logs nothing.
        Listen(holder);
        return Box(holder, Vector3(1.f), trigger);
    }
};

TEST_P(TriggerPairTest, ContactNeedsATriggerAndABody) {
    const PairCase& p = GetParam();
    Side("A", p.aTrigger, p.aBody);
    Side("B", p.bTrigger, p.bBody);
    FixedStep();
    // A qualifying pair counts as one contact even when both sides are triggers, as in
    // TwoTriggersOneBody.
    EXPECT_EQ(physics().ContactCount(), p.contact ? 1u : 0u);
    // Messages and contacts must agree: a counted contact is heard in its first step, and a pair
    // without one stays silent.
    EXPECT_EQ(!log.empty(), p.contact);
}

// The rows vary one condition at a time. SolidBodies has two bodies but no trigger and expects 0
// contacts; TwoTriggersWithoutBodies has two triggers but no body and expects 0 as well;
// TriggerOnABody has both on the same side, which is enough for 1.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairTest,
    ::testing::Values(PairCase{"TriggerWithoutBodies", true, false, "", "", false},
                      PairCase{"TwoTriggersWithoutBodies", true, true, "", "", false},
                      PairCase{"TriggerAndBody", true, false, "", "rb", true},
                      PairCase{"TriggerOnABody", true, false, "rb", "", true},
                      PairCase{"TwoTriggersOneBody", true, true, "", "rb", true},
                      PairCase{"SolidBodies", false, false, "rb", "rb", false},
                      PairCase{"BodyOnParent", true, false, "", "parentRb", true},
                      PairCase{"TriggerAndMover", true, false, "", "cc", true},
                      PairCase{"SolidAndMover", false, false, "", "cc", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, BodyObjectHearsItsChildColliderButNotItself) {
    GameObject* player = Make("Player", Vector3(0.f));
    player->AddComponent<CharacterController>();
    Listen(player);
    GameObject* hand = Make("Hand", Vector3(0.f), player->transform());
    Sphere(hand, 0.5f, true);  // overlaps the player's own capsule: no contact with itself
    Listen(hand);
    FixedStep();
    EXPECT_EQ(physics().ContactCount(), 0u);

    // The pad spans z from 0.3 to 1.3 and the hand's sphere reaches z = 0.5, so the two overlap by
    // 0.2. The player's capsule touches the pad as well, which makes two contacts and five calls.
    GameObject* pad = Make("Pad", Vector3(0.f, 0.f, 0.8f));
    Box(pad, Vector3(1.f), true);
    Listen(pad);
    Log got = StepLog();
    // Pad-Player's capsule, then Pad-Hand (the hand's body, the player, hears it too).
    EXPECT_EQ(got, (Log{"Player:Enter:Pad/Untagged", "Pad:Enter:Player/Untagged", "Hand:Enter:Pad/Untagged",
                        "Player:Enter:Pad/Untagged", "Pad:Enter:Hand/Untagged"}));
}

TEST_F(TriggerTest, OnlyEnabledComponentsHear) {
    PadAndWalker();
    // A second listener on the pad would double its Enter line. As it is switched off, one line
    // must remain.
    TriggerLog* second = Listen(pad);
    second->SetEnabled(false);
    EXPECT_EQ(StepLog(), (Log{"Pad:Enter:Walker/Player", "Walker:Enter:Pad/Pad"}));
}

// Ending a contact by switching things off: Exit comes at the next step, exactly once, and
// only to sides that are still active.
struct EndCase {
    const char* name;
    // Runs after the pair has entered and before the next fixed step.
    std::function<void(GameObject* pad, GameObject* walker)> end;
    std::function<void(GameObject* pad, GameObject* walker)> restore;
    Log exit;
    bool padFirstAgain;  // a collider switched on again registers after the others
};

// Joins the pad and walker fixture with the table parameter, so TEST_P can use both.
class TriggerEndTest : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndTest, ExitOnceAtNextStepThenEnterAgain) {
    const EndCase& c = GetParam();
    PadAndWalker();
    // Makes the contact that the case will end. Its Enter lines are then cleared so they can't mix
    // with the later checks.
    FixedStep();
    log.clear();
    c.end(pad, walker);
    world.Step(0.f);  // a frame without a fixed step: nothing is reported yet
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(StepLog(), c.exit);
    // The Exit must not repeat, and no Stay may follow while the pair is still switched off.
    EXPECT_EQ(StepLog(), Log{});
    c.restore(pad, walker);
    Log enter{"Pad:Enter:Walker/Player", "Walker:Enter:Pad/Pad"};
    // Calls follow registration order. PadColliderOff puts the pad back behind the walker, so the
    // walker's line leads; WalkerDeactivated sends the walker to the back, so the pad still leads.
    if (!c.padFirstAgain) std::swap(enter[0], enter[1]);
    EXPECT_EQ(StepLog(), enter);
}

// The exit logs show who may still be called. A deactivated object hears nothing, so
// WalkerDeactivated lists the pad's line alone, whereas PadColliderOff and WalkerBodyRemoved leave
// both objects active and list both lines.
INSTANTIATE_TEST_SUITE_P(
    Ends, TriggerEndTest,
    ::testing::Values(
        EndCase{"PadColliderOff", [](GameObject* p, GameObject*) { p->GetComponent<Collider>()->SetEnabled(false); },
                [](GameObject* p, GameObject*) { p->GetComponent<Collider>()->SetEnabled(true); },
                Log{"Pad:Exit:Walker/Player", "Walker:Exit:Pad/Pad"}, false},
        EndCase{"WalkerDeactivated", [](GameObject*, GameObject* w) { w->SetActive(false); },
                [](GameObject*, GameObject* w) { w->SetActive(true); }, Log{"Pad:Exit:Walker/Player"}, true},
        EndCase{"PadParentDeactivated",
                [](GameObject* p, GameObject*) {
                    // Switching off a new parent leaves the pad's own active flag on, so this case
                    // covers an object that goes inactive through its hierarchy.
                    Transform* holder = p->world().CreateGameObject("Holder")->transform();
                    p->transform()->SetParent(holder);
                    holder->gameObject()->SetActive(false);
                },
                [](GameObject* p, GameObject*) { p->transform()->parent()->gameObject()->SetActive(true); },
                Log{"Walker:Exit:Pad/Pad"}, false},
        EndCase{"WalkerBodyRemoved",
                [](GameObject*, GameObject* w) { w->world().Destroy(w->GetComponent<Rigidbody>()); },
                [](GameObject*, GameObject* w) { w->AddComponent<Rigidbody>(); },
                Log{"Pad:Exit:Walker/Player", "Walker:Exit:Pad/Pad"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// At the next step the pair looks just as it did before, but the toggle has still ended the old
// contact. A comparison of overlaps before and after would report Stay here.
TEST_F(TriggerTest, SwitchedOffAndOnBeforeTheStepEndsAndBeginsAgain) {
    PadAndWalker();
    FixedStep();
    padBox->SetEnabled(false);
    padBox->SetEnabled(true);
    EXPECT_EQ(StepLog(), (Log{"Pad:Exit:Walker/Player", "Walker:Exit:Pad/Pad", "Walker:Enter:Pad/Pad",
                              "Pad:Enter:Walker/Player"}));  // the pad registered again, after the walker
}

TEST_F(TriggerTest, DestroyedObjectHearsNothingAndTheOtherSideHearsExitAtRemoval) {
    PadAndWalker();
    FixedStep();
    log.clear();
    world.Destroy(walker);
    // With no fixed step in this frame, the Exit has to come from the removal itself. A collider
    // that is merely switched off waits for the next fixed step instead.
    world.Step(0.f);  // a frame without a fixed step: removal at its end
    EXPECT_EQ(log, (Log{"Pad:Exit:Walker/Player"}));
    // The removal already reported this Exit, so the next step must not send it again.
    EXPECT_EQ(StepLog(), Log{});

    // Same when only the collider is destroyed: its own object still hears the Exit.
    walker = Walker("Walker2", Vector3(0.f));
    Listen(walker);
    FixedStep();
    log.clear();
    // The walker object stays alive and active and loses just its collider, which is why two lines
    // are expected here against one above.
    world.Destroy(walker->GetComponent<Collider>());
    world.Step(0.f);
    EXPECT_EQ(log, (Log{"Pad:Exit:Walker2/Player", "Walker2:Exit:Pad/Pad"}));
}

TEST_F(TriggerTest, SwitchedOffThenDestroyedBeforeTheStepGetsOneExit) {
    PadAndWalker();
    FixedStep();
    log.clear();
    // Leaves an Exit owed to the pad at the next step. The destruction below must pay it at once
    // and cancel the later one.
    walker->SetActive(false);
    world.DestroyImmediate(walker);
    EXPECT_EQ(log, (Log{"Pad:Exit:Walker/Player"}));
    EXPECT_EQ(StepLog(), Log{});
}

// Callbacks that take the other object away, as a lane end returns a car to the pool.
struct CallbackCase {
    const char* name;
    // Runs inside the pad's Enter callback, with the walker's collider as the other side.
    std::function<void(Collider& other)> act;
    Log firstStep;
    Log secondStep;
};

class TriggerCallbackTest : public TriggerTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(TriggerCallbackTest, ContactEndedInsideACallbackEndsOnce) {
    const CallbackCase& c = GetParam();
    PadAndWalker();
    // The pad is told first and logs its line before this hook runs, so the act happens while the
    // walker's own Enter is still pending.
    pad->GetComponent<TriggerLog>()->onEnter = c.act;
    EXPECT_EQ(StepLog(), c.firstStep);
    EXPECT_EQ(StepLog(), c.secondStep);
    // A third step shows that nothing is left over, whichever of the first two steps carried the
    // Exit.
    EXPECT_EQ(StepLog(), Log{});
}

// A side that never heard Enter gets no Exit either: in SwitchOffItsCollider the walker object
// stays active, yet neither line reaches it. MoveAway changes no active or enabled state, so both
// sides hear the full pair of calls and the new position counts from the second step.
INSTANTIATE_TEST_SUITE_P(
    Callbacks, TriggerCallbackTest,
    ::testing::Values(
        CallbackCase{"Deactivate", [](Collider& o) { o.gameObject()->SetActive(false); },
                     Log{"Pad:Enter:Walker/Player"}, Log{"Pad:Exit:Walker/Player"}},
        CallbackCase{"SwitchOffItsCollider", [](Collider& o) { o.SetEnabled(false); },
                     Log{"Pad:Enter:Walker/Player"}, Log{"Pad:Exit:Walker/Player"}},
        // Destroy is deferred: the exit comes while the object is removed at the end of the
        // first frame, and the walker, marked for removal, hears nothing.
        CallbackCase{"Destroy", [](Collider& o) { o.world().Destroy(o.gameObject()); },
                     Log{"Pad:Enter:Walker/Player", "Pad:Exit:Walker/Player"}, Log{}},
        CallbackCase{"DestroyImmediate", [](Collider& o) { o.world().DestroyImmediate(o.gameObject()); },
                     Log{"Pad:Enter:Walker/Player", "Pad:Exit:Walker/Player"}, Log{}},
        CallbackCase{"MoveAway", [](Collider& o) { o.transform()->SetPosition(Vector3(9.f, 0.f, 0.f)); },
                     Log{"Pad:Enter:Walker/Player", "Walker:Enter:Pad/Pad"},
                     Log{"Pad:Exit:Walker/Player", "Walker:Exit:Pad/Pad"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, ExitsOwedInTheSameStepStillArriveWhenACallbackDestroysTheWalker) {
    PadAndWalker();
    GameObject* gate = Make("Gate", Vector3(0.f));
    // The gate overlaps the pad too, but neither has a body, so that pair makes no contact and
    // adds no lines.
    BoxCollider* gateBox = Box(gate, Vector3(1.f), true);
    // Destroys the walker in the middle of sending exits, while the pad's own Exit is still to be
    // delivered.
    Listen(gate)->onExit = [](Collider& other) { other.world().DestroyImmediate(other.gameObject()); };
    FixedStep();
    log.clear();
    gateBox->SetEnabled(false);                                 // the gate's exit comes first...
    walker->transform()->SetPosition(Vector3(0.f, 0.f, 1.6f));  // ...then the walker leaves the pad
    // The walker hears the gate's Exit before the gate's hook destroys it, so it has no line for
    // the pad. The pad must still get its Exit, naming a walker that is already gone.
    EXPECT_EQ(StepLog(), (Log{"Walker:Exit:Gate/Untagged", "Gate:Exit:Walker/Player", "Pad:Exit:Walker/Player"}));
    EXPECT_EQ(physics().ContactCount(), 0u);
}

TEST_F(TriggerTest, QuietRemovalSendsNoExit) {
    PadAndWalker();
    FixedStep();
    log.clear();
    // In this mode a removal drops the contact without calling the surviving side, so the count
    // goes to 0 and the log stays empty.
    physics().SetQuietRemoval(true);
    world.DestroyImmediate(walker);
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(physics().ContactCount(), 0u);
}

TEST_F(TriggerTest, CopiesFromATemplateTakeTheirFieldsAndTakePart) {
    GameObject* tmpl = Make("Coin", Vector3(0.f));
    // The template sits at the same spot as the pad made later, but being inactive it makes no
    // contact: the final log names just the clone.
    tmpl->SetActive(false);
    BoxCollider* box = Box(tmpl, Vector3(1.f, 2.f, 3.f), true);
    box->center = Vector3(0.f, 1.f, 0.f);
    tmpl->AddComponent<Rigidbody>()->useGravity = false;
    Listen(tmpl);  // unregistered type: not copied

    GameObject* copy = world.Instantiate(tmpl, Vector3(0.f), QuatIdentity());
    copy->SetActive(true);
    auto* cb = copy->GetComponent<BoxCollider>();
    ASSERT_NE(cb, nullptr);
    EXPECT_TRUE(cb->isTrigger);
    EXPECT_EQ(cb->size, Vector3(1.f, 2.f, 3.f));
    EXPECT_EQ(cb->center, Vector3(0.f, 1.f, 0.f));
    ASSERT_NE(copy->GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(copy->GetComponent<Rigidbody>()->useGravity);

    GameObject* pad = Make("Pad", Vector3(0.f));
    Box(pad, Vector3(1.f), true);
    Listen(pad);
    // The clone's box is 2 high with its centre raised by 1, so it spans y from 0 to 2 and meets
    // the pad's -0.5 to 0.5. The clone has no listener, which leaves one line.
    EXPECT_EQ(StepLog(), (Log{"Pad:Enter:Coin(Clone)/Untagged"}));
}

}  // namespace
}  // namespace physics_test
