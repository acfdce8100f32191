/*
 * Pins down the exact output, repeatability and range ends of the random generator. The generator
 * is static state shared by all callers, so each test seeds it before it draws, which also makes
 * every run see the same numbers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/random/Random.h"

using namespace engine;

namespace {

TEST(RandomTest, ASeedGivesTheSameNumbersOnEveryBuild) {
    // Pinned outputs: a change here breaks replays recorded with a seed.
    Random::InitState(42);
    EXPECT_EQ(Random::NextUInt(), 1776835114u);
    EXPECT_EQ(Random::NextUInt(), 4165204688u);
    EXPECT_EQ(Random::NextUInt(), 17111135u);
    // Seeding again restarts the sequence, so the integers below come from the same raw numbers as
    // the three pinned above.
    Random::InitState(42);
    std::vector<int> ints;
    for (int i = 0; i < 4; ++i) ints.push_back(Random::Range(-80, 80));
    EXPECT_EQ(ints, (std::vector<int>{-6, -32, 15, -10}));
}

TEST(RandomTest, SameSeedSameSequenceOtherSeedOtherSequence) {
    // Alternates integer and float draws, so a difference in how either kind uses up the sequence
    // shows as well.
    auto draw = [](int seed) {
        Random::InitState(seed);
        std::vector<float> v;
        for (int i = 0; i < 50; ++i) v.push_back(i % 2 ? Random::Range(3.f, 5.f) : static_cast<float>(Random::Range(0, 8)));
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));

    Random::InitState(3);
    // Saved before the draw, so restoring it must bring the very same number again.
    Random::State saved = Random::GetState();
    const float a = Random::value();
    Random::SetState(saved);
    EXPECT_EQ(Random::value(), a);
}

struct IntCase {
    int a, b;
    int lo, hi;  // every draw in [lo, hi], both seen
};

TEST(RandomTest, IntRangeNeverReachesItsUpperEnd) {
    // The last two rows cover an empty range and a reversed one: both (5, 5) and (5, 4) give the
    // first argument.
    const IntCase cases[] = {{0, 3, 0, 2}, {-80, 80, -80, 79}, {1, 26, 1, 25}, {0, 8, 0, 7}, {5, 6, 5, 5},
                             {5, 5, 5, 5}, {5, 4, 5, 5}};
    Random::InitState(1);
    for (const IntCase& c : cases) {
        std::set<int> seen;
        // The widest row has 79 + 80 + 1 = 160 possible values, so each comes up about 125 times
        // and the check on the number of distinct values can expect them all.
        for (int i = 0; i < 20000; ++i) {
            int v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.lo) << c.a << ".." << c.b;
            ASSERT_LE(v, c.hi) << c.a << ".." << c.b;
            seen.insert(v);
        }
        EXPECT_EQ(*seen.begin(), c.lo) << c.a << ".." << c.b;
        EXPECT_EQ(*seen.rbegin(), c.hi) << c.a << ".." << c.b;
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo + 1)) << c.a << ".." << c.b;
    }
    for (int i = 0; i < 1000; ++i) {
        // The width of this range, 4294967295, doesn't fit in an int, so computing it in signed
        // arithmetic would overflow.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    // Seed 95 draws the smallest and the largest value within its first 720000 numbers.
    Random::InitState(95);
    bool low = false, high = false;
    for (int i = 0; i < 720000; ++i) {
        float v = Random::Range(-80.f, 80.f);
        ASSERT_GE(v, -80.f);
        ASSERT_LE(v, 80.f);
        // Compared exactly on purpose: both ends must be hit themselves, unlike the integer range,
        // which stops one short of its upper end.
        low |= v == -80.f;
        high |= v == 80.f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);

    Random::InitState(2);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Range(5.f, 3.f);  // ends given the other way round
        ASSERT_GE(v, 3.f);
        ASSERT_LE(v, 5.f);
        float u = Random::value();
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
