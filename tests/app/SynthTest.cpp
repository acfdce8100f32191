/*
 * Checks the generated sounds and the lookup that leads to them. The first test measures each
 * clip's length, peak, loudness and ending; the second runs names as the game writes them through
 * MatchClip. The sounds it expects back are among those the first test requires, so a matched name
 * leads to a clip that exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/desktop/core/Synth.h"

namespace {

TEST(Synth, EveryClipIsAudibleUnclippedAndLoopsJoin) {
    auto clips = desktop::SynthesizeSounds();
    struct Expect {
        const char* name;
        bool loop;
        double minSeconds, maxSeconds;
    };
    const Expect expected[] = {
        {"click", false, 0.02, 0.2},   {"pickup", false, 0.05, 0.3}, {"levelup", false, 0.3, 1.5},
        {"unlock", false, 0.5, 2.0},   {"trash", false, 0.1, 0.6},   {"coins", false, 0.2, 1.0},
        {"horn", false, 0.3, 1.2},     {"hum", true, 0.5, 4.0},      {"tone", true, 0.5, 4.0},
        {"music", true, 8.0, 60.0},    {"ambience", true, 4.0, 30.0},
    };
    // Equal counts, together with the lookup of each distinct name below, mean there are no sounds
    // beyond this list.
    EXPECT_EQ(clips.size(), std::size(expected));
    for (const Expect& e : expected) {
        ASSERT_TRUE(clips.count(e.name)) << e.name;
        const desktop::Pcm& p = clips[e.name];
        double seconds = static_cast<double>(p.samples.size()) / p.sampleRate;
        EXPECT_EQ(p.loop, e.loop) << e.name;
        EXPECT_GE(seconds, e.minSeconds) << e.name;
        EXPECT_LE(seconds, e.maxSeconds) << e.name;
        int peak = 0;
        double energy = 0;
        for (int16_t s : p.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            energy += static_cast<double>(s) * s;
        }
        // 16-bit samples end at 32767, so this leaves a little headroom.
        EXPECT_LT(peak, 32000) << e.name << " clips";
        EXPECT_GT(std::sqrt(energy / p.samples.size()), 500.0) << e.name << " is too quiet";
        if (e.loop) {
            // The last sample leads into the first without a jump.
            int jump = std::abs(p.samples.back() - p.samples.front());
            int typical = 0;
            // Looks at the step between neighbours at every 97th position. The largest one found
            // stands for the clip's normal movement, and the wrap from last to first may exceed it
            // by at most 200.
            for (size_t i = 1; i < p.samples.size(); i += 97)
                typical = std::max(typical, std::abs(p.samples[i] - p.samples[i - 1]));
            EXPECT_LE(jump, typical + 200) << e.name << " clicks at the loop point";
        } else {
            EXPECT_LT(std::abs(p.samples.back()), 600) << e.name << " ends with a click";
        }
    }
}

TEST(Synth, GameClipNamesFindTheirSound) {
    struct Case {
        const char* game;
        const char* clip;
    };
    // Folders, capitals and digits in a game name do not keep it from its sound; a name without
    // one gives "".
    const Case cases[] = {
        {"click", "click"},          {"Audio/ButtonClick", "click"}, {"Sounds/Coins01", "coins"},
        {"money_pickup", "pickup"},  {"LevelUp", "levelup"},          {"unlock_area", "unlock"},
        {"trash", "trash"},          {"machine_loop", "hum"},         {"car_horn", "horn"},
        {"BGM", "music"},            {"ground", "ambience"},          {"mystery", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::MatchClip(c.game), c.clip) << c.game;
}

}  // namespace
