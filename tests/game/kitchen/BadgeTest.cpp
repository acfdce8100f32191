/*
 * Checks how a row of badge slots switches from one shown badge to another. A test calls
 * ResetUpStete on the row with a slot index and a kind, and the slot finds the badge for that kind
 * in its upStates lookup. That lookup is filled from the ordered state list, either by SetDiction
 * or when the slot first becomes active, so a slot without it leaves its badges alone.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/kitchen/SetState.h"
#include "game/kitchen/UpState.h"

namespace game {
namespace {

// A row of two slots, each with its four badges (Max, Money, Worker, Time), all shown.
struct BadgeRow {
    engine::World world;
    SetState* row = nullptr;
    std::vector<std::vector<engine::GameObject*>> badges;

    explicit BadgeRow(bool slotsActive = true) {
        auto* station = world.CreateGameObject("Station");
        row = station->AddComponent<SetState>();
        for (int s = 0; s < 2; ++s) {
            auto* slotGo = world.CreateGameObject("Slot" + std::to_string(s), station->transform());
            if (!slotsActive) slotGo->SetActive(false);
            auto* slot = slotGo->AddComponent<UpState>();
            badges.emplace_back();
            for (const char* n : {"Max", "Money", "Worker", "Time"}) {
                auto* b = world.CreateGameObject(n, slotGo->transform());
                slot->state.emplace_back(b);
                badges.back().push_back(b);
            }
            slot->SetDiction();  // fields set after creation, as a scene load would do
            // Undoes the SetDiction call above, so an inactive slot keeps its four badges but has
            // an empty lookup, like one that has never woken.
            if (!slotsActive) slot->upStates.clear();
            row->state.emplace_back(slot);
        }
    }
    // Reads activeSelf, which ignores the parents, so a badge under an inactive slot still reports
    // its own flag.
    std::vector<bool> Shown(int slot) const {
        std::vector<bool> out;
        for (auto* b : badges[static_cast<size_t>(slot)]) out.push_back(b->activeSelf());
        return out;
    }
};

TEST(Badges, EachKindShowsOnlyItsBadge) {
    BadgeRow r;
    // Badge index per kind: Max 0, Money 1, Worker 2, Time 3.
    const std::pair<UpStateType, int> cases[] = {
        {UpStateType::Max, 0}, {UpStateType::Money, 1}, {UpStateType::Worker, 2}, {UpStateType::Time, 3}};
    // The first pass starts with all four badges shown, and each later pass with the previous
    // kind's badge, so hiding is tested from both starting points.
    for (auto [type, index] : cases) {
        r.row->ResetUpStete(1, type);
        std::vector<bool> expect(4, false);
        expect[static_cast<size_t>(index)] = true;
        EXPECT_EQ(r.Shown(1), expect) << static_cast<int>(type);
        EXPECT_EQ(r.row->upState.get(), r.row->state[1].get());
    }
}

TEST(Badges, TimeAfterWorkerReplacesItAndLeavesOtherSlot) {
    BadgeRow r;
    r.row->ResetUpStete(0, UpStateType::Worker);
    r.row->ResetUpStete(1, UpStateType::Max);
    r.row->ResetUpStete(0, UpStateType::Time);
    EXPECT_EQ(r.Shown(0), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(r.Shown(1), (std::vector<bool>{true, false, false, false}));
}

TEST(Badges, SlotNeverActiveHasNothingToShowAndBadSlotIsIgnored) {
    BadgeRow r(/*slotsActive=*/false);
    r.row->ResetUpStete(0, UpStateType::Time);
    EXPECT_EQ(r.Shown(0), (std::vector<bool>(4, true)));  // untouched: no lookup yet

    // The row has slots 0 and 1 only, so 7 and -1 fall outside it on either side.
    r.row->ResetUpStete(7, UpStateType::Time);
    r.row->ResetUpStete(-1, UpStateType::Time);
    EXPECT_EQ(r.Shown(1), (std::vector<bool>(4, true)));
}

TEST(Badges, LookupFilledWhenSlotFirstBecomesActive) {
    engine::World world;
    auto* slotGo = world.CreateGameObject("Slot");
    slotGo->SetActive(false);
    auto* slot = slotGo->AddComponent<UpState>();
    // All four badges share the name "b", so only their position in state can tell the kinds
    // apart: index 3 has to become Time.
    for (int i = 0; i < 4; ++i) slot->state.emplace_back(world.CreateGameObject("b", slotGo->transform()));
    EXPECT_TRUE(slot->upStates.empty());
    slotGo->SetActive(true);
    ASSERT_EQ(slot->upStates.size(), 4u);
    EXPECT_EQ(slot->upStates[UpStateType::Time].get(), slot->state[3].get());
}

}  // namespace
}  // namespace game
