/*
 * Turns the advertisement offers on screen into button taps for the bot. Bot::Steer calls Hold
 * while it steers and stands still when the answer is true; false lets it walk on, even if a tap
 * was just made. Hold tries the offers in a fixed order, boost panels, then the robot menu, then
 * upgrade rows, and makes at most one tap per call. All taps share lastTap_, which spaces them out
 * across the different panels.
 */
#include "bot/autoplay/AdsTaps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/ads/RewardButtons.h"
#include "game/dining/TableController.h"
#include "game/ui/CleanRobotMenu.h"
#include "game/ui/StaticData.h"
#include "game/ui/PlayerUpgradeUI.h"
#include "game/ui/StaffUpgradeUI.h"
#include "game/ui/UIManager.h"

namespace bot {

namespace {

// Let a panel open (and its buttons come) before tapping, and never tap twice at once.
constexpr double kAdTapGap = 0.5;

bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

// Taps the middle of the button's canvas rectangle. False means no tap was sent, so callers leave
// lastTap_ alone and can try again on the next call.
bool Tap(engine::World& world, const engine::GameObject* button) {
    if (!Shown(button)) return false;
    auto* rect = button->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    engine::UiInput::Tap(world, rect->CanvasRect().Center());
    return true;
}

bool ButtonShown(const engine::Ref<engine::Button>& b) { return b && Shown(b->gameObject()); }

// Tables wait dirty and the robot stands uncharged: a charge would get them cleaned.
bool RobotWanted(engine::World& world) {
    // Checked first, so the search through the world's tables is skipped while the robot still has
    // time.
    if (game::StaticData::RobotTime > 0) return false;
    for (auto* table : world.FindObjectsOfType<game::TableController>())
        if (table->TrashCount() > 0) return true;
    return false;
}

}  // namespace

bool AdsTaps::RobotMenu(engine::World& world, double now, bool canTap) {
    game::CleanRobotMenu* menu = game::CleanRobotMenu::instance.get();
    if (!menu) return false;
    if (Shown(menu->cleanRobotMenu.get())) {
        // The video when it is worth one and ready; otherwise out again by the close
        // button (which comes after 3 s).
        if (canTap) {
            const bool watch = RobotWanted(world) && RewardedVideoReady() && ButtonShown(menu->unlockRobot);
            if (watch ? Tap(world, menu->unlockRobot->gameObject())
                      : ButtonShown(menu->closeRobotMenu) && Tap(world, menu->closeRobotMenu->gameObject()))
                lastTap_ = now;
        }
        // Holds the player even when nothing was tapped, for instance while the close button has
        // yet to appear.
        return true;
    }
    // Tap comes last in the chain: it acts, so every condition must have passed before it runs.
    if (canTap && ButtonShown(menu->cleanRobotButton) && RewardedVideoReady() && RobotWanted(world) &&
        Tap(world, menu->cleanRobotButton->gameObject())) {
        lastTap_ = now;
        return true;
    }
    return false;
}

bool RewardedVideoReady() { return game::RewardedVideoReady(); }

bool AdsTaps::Hold(engine::World& world, double now) {
    // A full-screen advertisement holds the game's time: nothing to steer.
    if (engine::Time::timeScale() == 0.f) return true;
    // With lastTap_ starting at -1, a first call at time 0 gives 1.0 >= 0.5 and may tap at once.
    // After a tap at 10.0 the next can come at 10.5.
    const bool canTap = now - lastTap_ >= kAdTapGap;

    game::UIManager* hud = game::UIManager::instance.get();
    if (hud) {
        struct Offer {
            engine::GameObject* panel;
            engine::GameObject* watch;
            engine::GameObject* close;
        };
        // A missing button becomes nullptr, which Tap turns down through Shown.
        const Offer offers[] = {
            {hud->boostMoney.get(), hud->boostMoneyButton ? hud->boostMoneyButton->gameObject() : nullptr,
             hud->closedMoneyBtn ? hud->closedMoneyBtn->gameObject() : nullptr},
            {hud->boostSpeed.get(), hud->boostSpeedButton ? hud->boostSpeedButton->gameObject() : nullptr,
             hud->closedSpeedBtn ? hud->closedSpeedBtn->gameObject() : nullptr},
            {hud->boostCapacity.get(), hud->boostCapacityButton ? hud->boostCapacityButton->gameObject() : nullptr,
             hud->closedCapacityBtn ? hud->closedCapacityBtn->gameObject() : nullptr},
        };
        for (const Offer& o : offers) {
            if (!Shown(o.panel)) continue;
            if (canTap && (RewardedVideoReady() ? Tap(world, o.watch) : Tap(world, o.close))) lastTap_ = now;
            // The first panel shown settles the call, so later offers and the robot menu wait
            // until it is gone.
            return true;
        }
    }

    if (RobotMenu(world, now, canTap)) return true;

    // An upgrade panel with a level that only a video buys.
    if (!canTap || !RewardedVideoReady()) return false;
    for (auto* ui : world.FindObjectsOfType<game::PlayerUpgradeUI>())
        for (game::UpgradeItem* item : {&ui->moveSpeed, &ui->capacity, &ui->profits})
            if (Tap(world, item->forceAdsButton.get())) {
                lastTap_ = now;
                // False although a tap was made: an upgrade row does not hold the player.
                return false;
            }
    for (auto* ui : world.FindObjectsOfType<game::StaffUpgradeUI>())
        for (game::UpgradeItem* item : {&ui->moveSpeed, &ui->capacity, &ui->employ})
            if (Tap(world, item->forceAdsButton.get())) {
                lastTap_ = now;
                return false;
            }
    return false;
}

}  // namespace bot
