// The beginner's guide: where it resumes, its captions and arrows, the camera routines and
// the door cinematic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Text.h"
#include "engine/visual/Camera.h"
#include "game/guide/BeginnersGuide.h"
#include "game/guide/CameraMove.h"
#include "game/player/CameraFollow.h"
#include "game/player/CarryItemCtrl.h"
#include "game/player/CarryMax.h"
#include "game/player/ItemType.h"
#include "game/player/PlayerController.h"
#include "game/specials/SpecialsLinks.h"
#include "game/state/TempDataDir.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiLinks.h"
#include "game/ui/UpgradeTriggers.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::BeginnersGuide;

// Simulated time advances in these steps, so each wait ends on a frame boundary and the timing
// checks below leave slack of a frame or more.
constexpr float kFrame = 1.f / 60.f;

// Stands in for the boost pads. The guide is never handed this object: it reaches it through
// Presence, which is why Awake has to register it, and the tests read how often the pads were
// unlocked from the counter.
struct CountingPads : engine::Component, game::IBoostPads {
    int unlocks = 0;
    void Awake() override { game::Presence<game::IBoostPads>::Set(this); }
    void OnDestroy() override { game::Presence<game::IBoostPads>::Clear(this); }
    void CanUseAddKey(game::AdAreaType) override {}
    void UnlockAdsArea() override { ++unlocks; }
};

// A small restaurant with just what the guide touches: caption, player, camera rig, pads, targets,
// ribbon and arrows. Tests build it, step it once so the guide picks its step, then change
// lockNumber, the carried item or the player's position and step again to see the reaction.
struct GuideScene {
    // Declared before the world, so it is destroyed after it: the temporary data directory
    // outlives everything in the scene.
    testsupport::TempDataDir dir;
    engine::World world;
    game::UIManager* hud = nullptr;
    engine::Text* caption = nullptr;
    GameObject* player = nullptr;
    game::PlayerController* walker = nullptr;
    game::CarryMax* sign = nullptr;
    engine::Camera* cam = nullptr;
    game::CameraFollow* follow = nullptr;
    CountingPads* pads = nullptr;
    BeginnersGuide* guide = nullptr;
    GameObject* ribbon = nullptr;

    // `unlocked`: stations built before the scene starts.
    explicit GuideScene(int unlocked = 0) {
        world.MakeCurrent();
        // The pool is a singleton shared by the scenes of one run, so what an earlier scene left
        // in it is dropped before this one builds.
        engine::ObjectPool::Instance().Clear();
        GameObject* hudGo = world.CreateGameObject("HUD");
        hud = hudGo->AddComponent<game::UIManager>();
        caption = world.CreateGameObject("GuideText", hudGo->transform())->AddComponent<engine::Text>();
        hud->guideText = caption;
        // Has to be set before the first step, because the guide chooses where to resume from this
        // number.
        hud->lockNumber = unlocked;

        player = world.CreateGameObject("Player");
        player->tag = "Player";
        walker = player->AddComponent<game::PlayerController>();
        player->AddComponent<game::CarryItemCtrl>();
        sign = player->AddComponent<game::CarryMax>();
        sign->max = world.CreateGameObject("MaxSign", player->transform());

        GameObject* camGo = world.CreateGameObject("Main Camera");
        camGo->transform()->SetPosition({0.f, 20.f, -15.f});
        cam = camGo->AddComponent<engine::Camera>();
        cam->orthographicSize = 11.f;
        follow = camGo->AddComponent<game::CameraFollow>();
        follow->height = 20.f;
        follow->distance = 15.f;
        follow->camTarget = player->transform();

        pads = world.CreateGameObject("Pads")->AddComponent<CountingPads>();

        GameObject* guideGo = world.CreateGameObject("BeginnersGuide");
        guide = guideGo->AddComponent<BeginnersGuide>();
        guide->player = player;
        guide->cam = cam;
        guide->cameraFollow = follow;
        guide->uiManager = hud;
        // One target per step, two units apart along x: target 0 is at (0, 0, 3), target 7 at (14,
        // 0, 3). The distance checks rely on this spacing and on the targets lying at y 0.
        for (int i = 0; i < BeginnersGuide::kSteps; ++i) {
            GameObject* t = world.CreateGameObject("Target" + std::to_string(i));
            t->transform()->SetPosition({static_cast<float>(i) * 2.f, 0.f, 3.f});
            guide->tables.push_back(t->transform());
        }
        ribbon = world.CreateGameObject("Ribbon");
        // Starts hidden, so a visible ribbon in a test can only come from a cinematic.
        ribbon->SetActive(false);
        guide->ribbon = ribbon;
        guide->tableArrow = world.CreateGameObject("TableArrow");
        guide->playerArrow = world.CreateGameObject("PlayerArrow");
    }

    void Run(float seconds) {
        // Steps until the requested time is covered, so a part of a frame counts as a whole one.
        // The 1e-4 margin keeps float rounding in the sum from adding a frame: 0.3 s is 18 steps,
        // even if the sum ends a hair below 0.3.
        for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) world.Step(kFrame);
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    std::string Caption() const { return caption->text; }
    // A caption can be hidden through its object or through the text component, so both have to be
    // on. The door cinematic, for one, turns off the component.
    bool CaptionShown() const { return caption->gameObject()->activeSelf() && caption->enabled(); }
    // An empty reference counts as hidden, so a false result doesn't prove that the object still
    // exists.
    bool Shown(const engine::Ref<GameObject>& go) const { return go && go->activeSelf(); }
};

TEST(BeginnersGuide, FirstStartShowsTheGateAndTheCinematicLeadsToTheTable) {
    GuideScene s;
    s.Frame();
    EXPECT_EQ(s.guide->index, 0);
    EXPECT_EQ(s.Caption(), "Creat the gate");
    EXPECT_TRUE(s.CaptionShown());
    const Vector3 arrow = s.guide->tableArrow->transform()->position();
    EXPECT_FLOAT_EQ(arrow.y, 5.f);
    EXPECT_FLOAT_EQ(arrow.x, s.guide->tables[0]->position().x);

    s.hud->lockNumber = 1;  // the gate is bought
    s.Frame();
    EXPECT_TRUE(s.guide->isLockDoor);
    EXPECT_FALSE(s.caption->enabled());
    EXPECT_FALSE(s.Shown(s.guide->tableArrow));
    EXPECT_TRUE(s.Shown(s.ribbon));
    EXPECT_FALSE(s.walker->isMove);

    // Zoom, swing and dance: about 1.7 + 4 s, then 1 s back and 0.8 s of rest.
    s.Run(1.8f);
    EXPECT_NEAR(s.cam->orthographicSize, 5.f, 1e-3f);
    EXPECT_NEAR(s.cam->transform()->position().x, s.guide->camEndPos.x, 1e-2f);
    EXPECT_EQ(s.guide->index, 0);
    // This brings the time to 7.4 s of the roughly 7.5 s sequence (1.7 + 4 + 1 + 0.8): the zoom is
    // already back at 11, but the step must not have moved on. The next 0.3 s crosses the end.
    s.Run(5.6f);
    EXPECT_EQ(s.guide->index, 0) << "still resting after the swing back";
    EXPECT_NEAR(s.cam->orthographicSize, 11.f, 1e-3f);
    s.Run(0.3f);
    EXPECT_EQ(s.guide->index, 1);
    EXPECT_EQ(s.guide->lockTableNum, 1);
    EXPECT_EQ(s.Caption(), "Create a table");
    EXPECT_TRUE(s.CaptionShown());
    EXPECT_FALSE(s.Shown(s.ribbon));
    // The visit to the table has begun: the camera is away and the food is held back.
    EXPECT_TRUE(s.guide->stopCarryItem);
    EXPECT_FALSE(s.walker->isMove);
    // The visit takes 2.8 s and began a little before this point, so 2.9 s more is enough for the
    // player and the camera to be released.
    s.Run(2.9f);
    EXPECT_FALSE(s.guide->stopCarryItem);
    EXPECT_TRUE(s.walker->isMove);
    EXPECT_EQ(s.follow->camTarget.get(), s.player->transform());
}

// The steps that need no station of their own: what ends each and what follows (the
// unlock counted, a camera visit to the next target, the boost pads).
TEST(BeginnersGuide, EachStepEndsOnItsConditionWithWhatItsRowSays) {
    enum Done { Bought, CarriesFood, CarriesPackage, NearTarget };
    struct Case {
        int step;
        Done done;
        float distance;  // NearTarget: how far from the target the player stands
        bool counted;    // lockTableNum moves on with the step
        bool visit;
        int boostPads;
    };
    const Case cases[] = {
        {1, Bought, 0, true, true, 0},       {2, Bought, 0, true, true, 0},    {3, Bought, 0, true, false, 1},
        {10, Bought, 0, true, true, 0},      {13, Bought, 0, true, true, 0},   {14, Bought, 0, true, false, 0},
        {4, CarriesFood, 0, false, false, 0}, {15, CarriesFood, 0, false, false, 0},
        {17, CarriesPackage, 0, false, false, 0}, {7, NearTarget, 1.1f, false, false, 0},
        {8, NearTarget, 1.7f, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        GuideScene s;
        s.Frame();
        // Equal numbers mean that no purchase is waiting to be counted. Raising lockNumber to 6
        // later is then exactly one new station, and the counted rows end with lockTableNum at 6.
        s.hud->lockNumber = s.guide->lockTableNum = 5;
        // Jumps straight to the step under test instead of playing through those before it.
        s.guide->index = c.step;
        // Far from all the targets, which have x of 0 or more and z 3, so a nearness step can't
        // end before its turn.
        s.player->transform()->SetPosition({-40.f, 0.f, -40.f});
        s.Frame();
        ASSERT_EQ(s.guide->index, c.step) << "nothing done yet";
        EXPECT_EQ(s.Caption(), BeginnersGuide::Captions()[static_cast<size_t>(c.step)]);

        auto* carry = s.player->GetComponent<game::CarryItemCtrl>();
        if (c.done == Bought) s.hud->lockNumber = 6;
        if (c.done == CarriesFood || c.done == CarriesPackage) {
            carry->carryCount = 1;
            // The count and the type are set by hand, with no real item on the stack; for these
            // steps the two fields are enough.
            carry->itemType = c.done == CarriesFood ? game::ItemType::Burger : game::ItemType::Package;
        }
        // The two nearness steps are tried at different distances: step 7 with the player at x 14
        // + 1.1 = 15.1, step 8 at 16 + 1.7 = 17.7.
        if (c.done == NearTarget) s.player->transform()->SetPosition(s.guide->tables[static_cast<size_t>(c.step)]->position() +
                                                                     Vector3{c.distance, 0.f, 0.f});
        s.Frame();
        EXPECT_EQ(s.guide->index, c.step + 1);
        EXPECT_EQ(s.guide->lockTableNum, c.counted ? 6 : 5);
        EXPECT_EQ(s.guide->stopCarryItem, c.visit) << "a camera visit holds the food";
        EXPECT_EQ(s.pads->unlocks, c.boostPads);
    }
}

TEST(BeginnersGuide, ResumesByTheNumberOfStationsBuilt) {
    struct Case {
        int unlocked;
        int index;
        const char* caption;  // nullptr: the guide is over and shows nothing
        bool boostPads;
    };
    // The index follows the stations, but not one for one, since only steps 0 to 3 and 10 to 14
    // count a purchase. Four stations resume at step 4; the fifth belongs to step 10, so five
    // resume at 11, past the carrying steps between. The ninth belongs to step 14, and with it
    // built the guide goes directly to its end at 19.
    const Case cases[] = {
        {0, 0, "Creat the gate", false},   {3, 3, "Create a counter", false},
        {4, 4, "Pick up pizza!", true},    {5, 11, "Open a HR Office!", true},
        {6, 12, "Open a Upgrade Office!", true}, {8, 14, "Create a package table!", true},
        {9, 19, nullptr, true},
    };
    for (const Case& c : cases) {
        GuideScene s(c.unlocked);
        s.Frame(2);
        EXPECT_EQ(s.guide->index, c.index) << c.unlocked;
        // The pads unlock when step 3 ends, so a resume at step 4 or later has to unlock them
        // again. Only whether it happened is checked, not how many times.
        EXPECT_EQ(s.pads->unlocks > 0, c.boostPads) << c.unlocked;
        if (c.caption) {
            EXPECT_EQ(s.Caption(), c.caption) << c.unlocked;
            EXPECT_TRUE(s.CaptionShown()) << c.unlocked;
        } else {
            EXPECT_FALSE(s.CaptionShown()) << c.unlocked;
            EXPECT_FALSE(s.Shown(s.guide->tableArrow)) << c.unlocked;
            EXPECT_FALSE(s.Shown(s.guide->playerArrow)) << c.unlocked;
        }
    }
}

TEST(BeginnersGuide, ThePlayerArrowShowsFromElevenUnitsOn) {
    GuideScene s;
    s.Frame();
    const Vector3 gate = s.guide->tables[0]->position();
    // Just below the limit and then exactly on it, which pins the comparison as inclusive at 11.
    s.player->transform()->SetPosition(gate + Vector3{10.9f, 0.f, 0.f});
    s.Frame();
    EXPECT_FALSE(s.Shown(s.guide->playerArrow));
    s.player->transform()->SetPosition(gate + Vector3{11.f, 0.f, 0.f});
    s.Frame();
    ASSERT_TRUE(s.Shown(s.guide->playerArrow));
    EXPECT_FLOAT_EQ(s.guide->playerArrow->transform()->position().x, gate.x + 11.f);
    // It turns toward the gate (-x from the player) a little each frame.
    s.Frame(120);
    // The forward axis turned by the arrow's rotation gives its heading; an x below -0.99 puts it
    // within about 8 degrees of the gate's direction.
    const Vector3 forward = s.guide->playerArrow->transform()->rotation() * engine::Vec3::forward;
    EXPECT_LT(forward.x, -0.99f);
}

TEST(BeginnersGuide, ACameraVisitHoldsTheFoodAndTheFullSignAndGivesThemBack) {
    GuideScene s(9);  // the guide is over; its camera routines still serve the others
    s.Frame();
    // The sign has to be up before the visit, otherwise hiding it and giving it back couldn't be
    // told apart from it never showing.
    s.sign->ShowMax(true);
    game::IGuideHold* hold = game::Presence<game::IGuideHold>::Get();
    ASSERT_EQ(hold, s.guide);
    s.guide->MoveCamera(s.guide->tables[3].get());
    s.Frame();
    EXPECT_TRUE(hold->StopCarryItem());
    EXPECT_FALSE(s.sign->max->activeSelf());
    // The follow script has no target during the visit, so it can't pull the camera back to the
    // player while the routine moves it.
    EXPECT_EQ(s.follow->camTarget.get(), nullptr);
    s.Run(1.45f);  // nearly there
    // The expected place comes from the follow script's own height and distance, so the visit
    // frames a target the way the player is framed.
    const Vector3 framed = game::CameraRig::Frame(*s.follow, s.guide->tables[3]->position());
    EXPECT_NEAR(glm::length(s.cam->transform()->position() - framed), 0.f, 0.2f);
    s.Run(1.4f);
    EXPECT_FALSE(hold->StopCarryItem());
    EXPECT_TRUE(s.sign->max->activeSelf());
    EXPECT_TRUE(s.walker->isMove);
}

// The visit runs from 0 to 2.8 s and the second routine from 1 to 2.5 s. At 2.6 s the shorter one
// is over but the player must still be held; at 3 s both are done. A hold that the first finisher
// simply cleared would fail the middle check.
TEST(BeginnersGuide, OverlappingCameraRoutinesFreeThePlayerWhenTheLastEnds) {
    GuideScene s(9);
    s.Frame();
    s.guide->MoveCamera(s.guide->tables[2].get());  // 2.8 s
    s.Run(1.f);
    GameObject* vip = s.world.CreateGameObject("VIP");
    s.guide->MoveCameraSoon(vip);  // 1.5 s, ends before the visit
    s.Run(1.6f);
    EXPECT_TRUE(s.guide->stopCarryItem) << "the visit still runs";
    EXPECT_FALSE(s.walker->isMove);
    s.Run(0.4f);
    EXPECT_FALSE(s.guide->stopCarryItem);
    EXPECT_TRUE(s.walker->isMove);
}

TEST(BeginnersGuide, TheOfficeStepsWaitForTheirPanelToClose) {
    GuideScene s(5);
    GameObject* padGo = s.world.CreateGameObject("StaffPad");
    auto* pad = padGo->AddComponent<game::StaffUpgradeTrigger>();
    GameObject* panelGo = s.world.CreateGameObject("StaffPanel");
    // The panel's object is active from its creation, so it counts as open until the test hides
    // it.
    pad->staffUpUI = panelGo->AddComponent<game::StaffUpgradeUI>();
    s.Frame(2);
    ASSERT_EQ(s.guide->index, 11);

    s.hud->lockNumber = 6;  // bought while the panel is open
    // The purchase alone isn't enough: while the panel is open the step stays, and caption and
    // arrow are hidden. Closing it lets the same purchase be counted.
    s.Frame(5);
    EXPECT_EQ(s.guide->index, 11);
    EXPECT_FALSE(s.CaptionShown());
    EXPECT_FALSE(s.Shown(s.guide->tableArrow));
    panelGo->SetActive(false);
    s.Frame(2);
    EXPECT_EQ(s.guide->index, 12);
    EXPECT_EQ(s.guide->lockTableNum, 6);
    EXPECT_TRUE(s.Shown(s.guide->tableArrow));
    EXPECT_EQ(s.Caption(), "Open a Upgrade Office!");
}

// This scene has no upgrade pad and no panel, and a missing panel must not block the step as an
// open one does.
TEST(BeginnersGuide, WithoutUpgradeOfficesTheOfficeStepsGoOn) {
    GuideScene s(6);
    s.Frame(2);
    ASSERT_EQ(s.guide->index, 12);
    s.hud->lockNumber = 7;
    s.Frame(2);
    EXPECT_EQ(s.guide->index, 13);
    EXPECT_EQ(s.Caption(), "Create a Drive-Thru!");
}

// The body doesn't run at the call but when the tour starts the routine, which is what lets the
// test see `started` still false during the flight. Both flags are references used across the
// wait, so they must outlive the routine.
engine::Routine MarkAndWait(bool& started, bool& done) {
    started = true;
    co_await engine::Wait(1.f);
    done = true;
}

TEST(BeginnersGuide, ATourRunsTheCallersRoutineAtTheTargetAndOnlyThenComesBack) {
    GuideScene s(9);
    s.Frame();
    game::ICameraTour* tour = game::Presence<game::ICameraTour>::Get();
    ASSERT_EQ(tour, s.guide);
    GameObject* guest = s.world.CreateGameObject("SpecialCustomer");
    guest->transform()->SetPosition({8.f, 0.f, 8.f});
    bool started = false, done = false;
    tour->MoveCamera(guest, MarkAndWait(started, done));
    // The flight takes 1.5 s, so the routine hasn't begun at 1.4 s and has at 1.6 s. Its own wait
    // ends near 2.5 s, and the 1.3 s return ends near 3.8 s, before the last check at 3.95 s.
    s.Run(1.4f);
    EXPECT_FALSE(started) << "the camera is still on its way";
    s.Run(0.2f);
    EXPECT_TRUE(started);
    s.Run(1.f);
    EXPECT_TRUE(done);
    EXPECT_TRUE(s.guide->stopCarryItem) << "coming back takes 1.3 s after the routine";
    s.Run(1.35f);
    EXPECT_FALSE(s.guide->stopCarryItem);
    EXPECT_TRUE(s.walker->isMove);

    // A hidden guide offers no tour: the caller runs its routine without the camera.
    s.guide->gameObject()->SetActive(false);
    EXPECT_EQ(game::Presence<game::ICameraTour>::Get(), nullptr);
    EXPECT_EQ(game::Presence<game::IGuideHold>::Get(), nullptr);
}

TEST(CameraMove, TheFirstStationPlaysTheDoorCinematicOnce) {
    GuideScene s(9);
    // With the guide hidden, the ribbon, the zoom and the held player below can only be the work
    // of `move`.
    s.guide->gameObject()->SetActive(false);
    // Back to no stations before the first step, so that the change to 1 is seen as the first
    // station being built.
    s.hud->lockNumber = 0;
    auto* move = s.world.CreateGameObject("CameraMove")->AddComponent<game::CameraMove>();
    move->cam = s.cam;
    move->cameraFollow = s.follow;
    move->player = s.player;
    move->ribbon = s.ribbon;
    s.Frame();
    EXPECT_FALSE(move->doorLock);
    s.hud->lockNumber = 1;
    s.Frame();
    EXPECT_TRUE(move->doorLock);
    EXPECT_TRUE(s.Shown(s.ribbon));
    EXPECT_FALSE(s.walker->isMove);
    s.Run(1.75f);  // swing and move together in 1.1 s, then the zoom in 0.6 s
    EXPECT_NEAR(s.cam->orthographicSize, 5.f, 1e-3f);
    EXPECT_NEAR(s.cam->transform()->position().z, move->camEndPos.z, 1e-2f);
    // Together with the 1.75 s above this is about 8.2 s, by which time the ribbon, the player,
    // the zoom and the follow target must all be back as they were.
    s.Run(4.f + 1.6f + 0.85f);
    EXPECT_FALSE(s.Shown(s.ribbon));
    EXPECT_TRUE(s.walker->isMove);
    EXPECT_NEAR(s.cam->orthographicSize, 11.f, 1e-3f);
    EXPECT_EQ(s.follow->camTarget.get(), s.player->transform());
}

}  // namespace
