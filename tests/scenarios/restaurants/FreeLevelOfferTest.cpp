// The free-level offer runs in every restaurant, not only in the guided first one: once the
// counter is built, every few minutes two pads go over to "watch a video", and the bot, as a
// player would, watches one and gets the level.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "scenarios/runner/RunnerKit.h"

namespace {

TEST(FreeLevelOffer, RunsInRestaurantsTwoAndThree) {
    for (const char* scene : {"Game_2", "Game_3"}) {
        SCOPED_TRACE(scene);
        engine::LogCapture log;
        auto run = runnertest::Open(runnertest::Settings(runnertest::ScratchDir(std::string("offer") + scene), scene));
        for (int i = 0; i < 20 && log.Count("Show reward ads success!Upgrade") == 0; ++i) run->Advance(60);
        EXPECT_EQ(run->Dump()["scene"], scene) << "the bot left the restaurant before any offer";
        EXPECT_GT(log.Count("Show reward ads success!Upgrade"), 0u) << "no free level offered in "
                                                                     << run->GameSeconds() << " s";
    }
}

}  // namespace
