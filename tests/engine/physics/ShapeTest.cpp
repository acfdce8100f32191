// Exact shape tests checked against slower reference methods on random placements.
#include <gtest/gtest.h>

#include <random>

#include "engine/physics/Shapes.h"

namespace {

using namespace engine;
using namespace engine::shapes;

// Normalising four random numbers as a quaternion gives a pure rotation, so the axes come out at
// unit length and at right angles, as the transpose in the sampling test needs.
glm::mat3 RandomAxes(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    Quaternion q = glm::normalize(Quaternion(u(rng), u(rng), u(rng), u(rng)));
    return glm::mat3_cast(q);
}

// Centres within 1.5 of the origin and half sizes from 0.1 to 1 make both overlapping and separate
// pairs common.
Shape RandomBox(std::mt19937& rng, float grow = 0.f) {
    std::uniform_real_distribution<float> pos(-1.5f, 1.5f), half(0.1f, 1.f);
    Vector3 c(pos(rng), pos(rng), pos(rng));
    Vector3 h(half(rng), half(rng), half(rng));
    return Shape::Box(c, RandomAxes(rng), h + Vector3(grow));
}

// A negative `grow` shrinks the box on all sides. The tests use 0.001, far below the smallest half
// size of 0.1, so no side turns negative.
Shape Resized(const Shape& s, float grow) { return Shape::Box(s.center, s.axes, s.half + Vector3(grow)); }

// Two boxes meet exactly when an edge of one reaches into the other.
bool BoxesMeetByEdges(const Shape& a, const Shape& b) {
    // Both directions are needed: when a thin bar pierces the middle of a plate, no edge of the
    // plate touches the bar, but the bar's edges enter the plate.
    for (int pass = 0; pass < 2; ++pass) {
        const Shape& s = pass == 0 ? a : b;
        const Shape& t = pass == 0 ? b : a;
        Vector3 corners[8];
        // The three bits of `i` choose the signs of x, y and z: corner 5 is (+, -, +).
        for (int i = 0; i < 8; ++i) {
            Vector3 sign((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
            corners[i] = s.center + s.axes * (sign * s.half);
        }
        for (int i = 0; i < 8; ++i)
            for (int bit = 1; bit < 8; bit <<= 1) {
                // Setting a clear bit gives the neighbour along that axis, e.g. 1 and 3 for bit 2.
                // Bits already set are skipped, so each of the 12 edges is tested once.
                int j = i | bit;
                if (j == i) continue;
                Vector3 p, q;
                if (SegmentBoxDistance2(corners[i], corners[j], t, p, q) <= 0.f) return true;
            }
    }
    return false;
}

TEST(ShapeTest, TurnedBoxesAgreeWithTheEdgeTest) {
    std::mt19937 rng(7);
    int meets = 0, misses = 0;
    for (int i = 0; i < 3000; ++i) {
        Shape a = RandomBox(rng), b = RandomBox(rng);
        // Skip placements that touch within a hair, where rounding may go either way.
        bool surely = BoxesMeetByEdges(Resized(a, -1e-3f), Resized(b, -1e-3f));
        // If the shrunken boxes meet, so do the real ones; if the grown ones miss, so do the real
        // ones. A gap of 0.0005 gives false and true, and the placement is skipped.
        bool maybe = BoxesMeetByEdges(Resized(a, 1e-3f), Resized(b, 1e-3f));
        if (surely != maybe) continue;
        EXPECT_EQ(Overlap(a, b), surely) << "placement " << i;
        (surely ? meets : misses)++;
    }
    // Both outcomes must have been exercised for the comparison to mean anything.
    EXPECT_GT(meets, 300);
    EXPECT_GT(misses, 300);
}

TEST(ShapeTest, SegmentToBoxDistanceMatchesDenseSampling) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-3.f, 3.f);
    for (int i = 0; i < 500; ++i) {
        Shape box = RandomBox(rng);
        Vector3 a(pos(rng), pos(rng), pos(rng)), b(pos(rng), pos(rng), pos(rng));
        Vector3 p, q;
        float exact = SegmentBoxDistance2(a, b, box, p, q);
        float sampled = std::numeric_limits<float>::max();
        for (int k = 0; k <= 4000; ++k) {
            Vector3 s = a + (b - a) * (k / 4000.f);
            // The transpose undoes the rotation, so in the box's own frame the nearest point is a
            // plain clamp to the half sizes.
            Vector3 l = glm::transpose(box.axes) * (s - box.center);
            Vector3 d = l - glm::clamp(l, -box.half, box.half);
            sampled = std::min(sampled, glm::dot(d, d));
        }
        // Samples are points of the segment, so the true minimum cannot be larger than theirs; the
        // slack is for rounding.
        EXPECT_LE(exact, sampled + 1e-5f) << "placement " << i;
        // The longest segment is about 10.4, so samples lie at most 0.0026 apart and the best one
        // is off by about 0.0013, within the tolerance.
        EXPECT_NEAR(std::sqrt(exact), std::sqrt(sampled), 3e-3f) << "placement " << i;
        // The two returned points must be as far apart as the returned squared distance says.
        EXPECT_NEAR(glm::distance(p, q) * glm::distance(p, q), exact, 1e-4f);
    }
}

struct RoundCase {
    const char* name;
    Shape a, b;
    bool overlap;
};

class RoundOverlapTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundOverlapTest, Overlap) {
    const RoundCase& c = GetParam();
    EXPECT_EQ(Overlap(c.a, c.b), c.overlap);
    // Swapping the arguments must not change the answer, whichever kind of shape comes first.
    EXPECT_EQ(Overlap(c.b, c.a), c.overlap);
}

const Vector3 X(1.f, 0.f, 0.f), Y(0.f, 1.f, 0.f), Z(0.f, 0.f, 1.f);

// Except in the last case both radii are 0.5, so the shapes meet when their core lines or points
// are less than 1 apart: 0.9 overlaps, 1.1 does not. The sphere beyond the end is sqrt(1.45² +
// 0.3²), about 1.48, from the capsule's end point.
INSTANTIATE_TEST_SUITE_P(
    Rounds, RoundOverlapTest,
    ::testing::Values(
        RoundCase{"ParallelSideBySide", Shape::Capsule(-Y, Y, 0.5f), Shape::Capsule(X * 0.9f - Y, X * 0.9f + Y, 0.5f), true},
        RoundCase{"ParallelApart", Shape::Capsule(-Y, Y, 0.5f), Shape::Capsule(X * 1.1f - Y, X * 1.1f + Y, 0.5f), false},
        RoundCase{"EndToEnd", Shape::Capsule(-Y, Y, 0.5f), Shape::Capsule(Y * 1.9f, Y * 4.f, 0.5f), true},
        RoundCase{"CrossedAbove", Shape::Capsule(-X * 3.f, X * 3.f, 0.5f), Shape::Capsule(Y * 1.1f - Z * 3.f, Y * 1.1f + Z * 3.f, 0.5f), false},
        RoundCase{"CrossedTouching", Shape::Capsule(-X * 3.f, X * 3.f, 0.5f), Shape::Capsule(Y * 0.9f - Z * 3.f, Y * 0.9f + Z * 3.f, 0.5f), true},
        RoundCase{"SphereBeyondCapsuleEnd", Shape::Sphere(Y * 2.45f + X * 0.3f, 0.5f), Shape::Capsule(-Y, Y, 0.5f), false},
        RoundCase{"SphereOnCapsuleSide", Shape::Sphere(X * 0.95f + Y * 0.7f, 0.5f), Shape::Capsule(-Y, Y, 0.5f), true},
        RoundCase{"SphereInsideCapsule", Shape::Sphere(Vector3(0.f), 0.1f), Shape::Capsule(-Y, Y, 0.5f), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
