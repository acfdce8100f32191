/*
 * Fills frame, render and GPU timings by hand and checks the text FormatFrameStats builds from
 * them, with and without GPU figures.
 */
#include <gtest/gtest.h>

#include "render/FrameStats.h"

using namespace render;

TEST(FrameStats, SaysWhereTheFramesTimeGoes) {
    FrameTimes t;
    t.frameMs = 20.0;
    t.stepMs = 0.5;
    t.drawMs = 3.25;
    t.waitMs = 16.0;
    RenderStats s;
    s.drawCalls = 19;
    s.instances = 881;
    s.triangles = 39500;
    s.shadowMapSize = 1024;
    s.shadowKept = 300;
    s.planMs = 0.2f;
    GpuTimes none;
    const std::string a = FormatFrameStats(t, s, none);
    EXPECT_EQ(a, "50 fps  20.0 ms: game 0.5  draw 3.2 (plan 0.2)  wait 16.0\n19 draws  881 shapes  40k tris  shadow 1024 (300 kept)");
    s.shadowRebuilt = true;
    EXPECT_NE(FormatFrameStats(t, s, none).find("shadow 1024 (300 kept, redrawn)"), std::string::npos);

    // The GPU total is 1.5 + 4 + 0.5 + 0.25 = 6.25, printed as 6.2 because an exact tie rounds to
    // even; scene joins 4 and 0.5.
    GpuTimes gpu{true, 1.5f, 4.f, 0.5f, 0.25f};
    s.shadowMapSize = 0;
    const std::string b = FormatFrameStats(t, s, gpu);
    EXPECT_NE(b.find("\ngpu 6.2: shadow 1.5  scene 4.5  ui 0.2\n"), std::string::npos) << b;
    EXPECT_NE(b.find("no shadow"), std::string::npos) << b;
}
