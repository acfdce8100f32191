// The HUD's robot menu: the time-left readouts, opening and closing with the player held,
// the close button after 3 s, and the charge by a rewarded video.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/CleanRobotMenu.h"
#include "game/ui/StaticData.h"
#include "game/ui/UiFakes.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiLinks.h"
#include "game/workforce/CleanerNode.h"
#include "support/GameFakes.h"

namespace {

using namespace game;
using engine::GameObject;

struct FakePlayer : engine::Component, IPlayerHold {
    bool canMove = true;
    void Awake() override { Presence<IPlayerHold>::Set(this); }
    void SetCanMove(bool v) override { canMove = v; }
};

using testsupport::FakeRobot;

struct Menu {
    engine::World world;
    CleanRobotMenu* menu = nullptr;
    FakePlayer* player = nullptr;
    FakeRobot* robot = nullptr;

    Menu() {
        world.MakeCurrent();
        player = world.CreateGameObject("Player")->AddComponent<FakePlayer>();
        robot = world.CreateGameObject("Robot")->AddComponent<FakeRobot>();
        GameObject* root = world.CreateGameObject("CleanRobotMenu");
        // Kept inactive until the links below are filled and switched on last, so the menu never
        // runs with only some of them set.
        root->SetActive(false);
        menu = root->AddComponent<CleanRobotMenu>();
        auto child = [&](const char* name, bool active = true) {
            GameObject* go = world.CreateGameObject(name, root->transform());
            go->SetActive(active);
            return go;
        };
        // The robot button, the menu and the close button start hidden, so that a test can see
        // each of them appear.
        menu->cleanRobotButtonParent.Reset(child("RobotButton", false));
        menu->cleanRobotButton.Reset(child("Button")->AddComponent<engine::Button>());
        menu->robotCountDown.Reset(child("Time")->AddComponent<engine::Text>());
        menu->cleanRobotMenu.Reset(child("Menu", false));
        menu->unlockRobot.Reset(child("Watch")->AddComponent<engine::Button>());
        menu->closeRobotMenu.Reset(child("Close", false)->AddComponent<engine::Button>());
        menu->timeLine.Reset(child("TimeBar")->AddComponent<engine::Slider>());
        menu->timePercent.Reset(child("Percent")->AddComponent<engine::Text>());
        root->SetActive(true);
    }
    // The static would otherwise hand its seconds to the next test.
    ~Menu() { StaticData::RobotTime = 0; }
    // Simulated seconds in steps of a sixtieth, so no test waits for real time.
    void Run(float s) { world.Run(s, 1.f / 60.f); }
    bool Open() const { return menu->cleanRobotMenu->activeSelf(); }
    bool CloseShown() const { return menu->closeRobotMenu->gameObject()->activeSelf(); }
};

TEST(RobotMenu, TimeLeftReadsAsMinutesAndSecondsAShareAndAPercent) {
    // A full charge is 180 seconds, and the bar and the percentage are shares of that. 125 seconds
    // read as 2m 5s and 125 / 180 = 0.694, shown as 69%. With 179 left the text stays at 99%, so
    // 100% appears only for a full charge, and zero still prints its minutes.
    const struct {
        int t;
        const char* text;
        float share;
        const char* percent;
    } cases[] = {{45, "0m 45s", 0.25f, "25%"}, {125, "2m 5s", 125 / 180.f, "69%"},
                 {179, "2m 59s", 179 / 180.f, "99%"}, {180, "3m 0s", 1.f, "100%"}, {0, "0m 0s", 0.f, "0%"}};
    Menu m;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        StaticData::RobotTime = c.t;
        m.menu->UpdateCountDown();
        EXPECT_EQ(m.menu->robotCountDown->text, c.text);
        EXPECT_FLOAT_EQ(m.menu->timeLine->value, c.share);
        EXPECT_EQ(m.menu->timePercent->text, c.percent);
    }
}

TEST(RobotMenu, OpeningHoldsThePlayerAndShowsTheCloseButtonAfterThreeSeconds) {
    Menu m;
    m.menu->UnlockUnlockButton();
    EXPECT_TRUE(m.menu->cleanRobotButtonParent->activeSelf());
    // The rig attaches no listeners, so this works only if the menu has hooked up its own buttons.
    m.menu->cleanRobotButton->onClick.Invoke();
    EXPECT_TRUE(m.Open());
    EXPECT_FALSE(m.player->canMove);
    // The two runs end at 2.9 s and 3.1 s, on either side of the limit, so the result does not
    // hang on which frame the third second falls in.
    m.Run(2.9f);
    EXPECT_FALSE(m.CloseShown());
    m.Run(0.2f);
    EXPECT_TRUE(m.CloseShown());
    m.menu->closeRobotMenu->onClick.Invoke();
    EXPECT_FALSE(m.Open());
    EXPECT_TRUE(m.player->canMove);
}

TEST(RobotMenu, AWatchedVideoChargesTheRobotAndClosesTheMenuAnUnwatchedOneChangesNothing) {
    Menu m;
    uitest::FakeAds ads;
    m.menu->OpenCleanRobotMenu();
    ads.grant = false;
    m.menu->unlockRobot->onClick.Invoke();
    EXPECT_EQ(m.robot->charges, 0);
    EXPECT_TRUE(m.Open());
    ads.grant = true;
    m.menu->unlockRobot->onClick.Invoke();
    // Both presses reach the ads, the refused one included, and the size is asserted before the
    // second entry is read.
    ASSERT_EQ(ads.asked.size(), 2u);
    EXPECT_EQ(ads.asked[1], sdk::RewardType::UnlockRobot);
    EXPECT_EQ(m.robot->charges, 1);
    EXPECT_FALSE(m.Open());
    EXPECT_TRUE(m.player->canMove);
}

TEST(RobotMenu, TheStationsSpotOpensTheMenuOncePerVisitWhenThePlayerStandsStill) {
    Menu m;
    m.world.CreateGameObject("HUD")->AddComponent<UIManager>();
    GameObject* spot = m.world.CreateGameObject("Spot");
    auto* zone = spot->AddComponent<engine::BoxCollider>();
    zone->isTrigger = true;
    zone->size = {2.f, 2.f, 2.f};
    spot->AddComponent<CleanerTrigger>();
    GameObject* body = m.world.CreateGameObject("PlayerBody");
    body->tag = "Player";
    // Fifty units up, well clear of a zone two units high, so the visit begins only when the test
    // moves the body down.
    body->transform()->SetPosition({0.f, 50.f, 0.f});
    body->AddComponent<engine::CharacterController>();

    // The body is simply placed in the zone, yet the held stick counts as walking, so half a
    // second inside does not open the menu.
    engine::Joystick::Set({1.f, 0.f});  // walking in
    body->transform()->SetPosition({0.f, 0.f, 0.f});
    m.Run(0.5f);
    EXPECT_FALSE(m.Open());
    // Letting go during the same visit is enough: the spot keeps checking while the player is
    // inside, not just on entry.
    engine::Joystick::Release();
    m.Run(0.1f);
    EXPECT_TRUE(m.Open());
    m.menu->CloseCleanRobotMenu();
    m.Run(1.f);
    EXPECT_FALSE(m.Open());  // still standing there: once per visit
    body->transform()->SetPosition({0.f, 50.f, 0.f});
    // The world has to step while the body is outside, or the departure would go unnoticed and the
    // return would not count as a new visit.
    m.Run(0.1f);
    body->transform()->SetPosition({0.f, 0.f, 0.f});
    m.Run(0.1f);
    EXPECT_TRUE(m.Open());  // a new visit
}

}  // namespace
