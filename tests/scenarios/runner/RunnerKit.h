#pragma once
// Headless runs of restaurant 1 for the scenario tests: a fresh data folder per run (or a
// shared one for restarts), the fixed start time of the runner, the bot when asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bot/run/HeadlessRun.h"
#include "engine/clock/Clock.h"
#include "engine/core/World.h"
#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "support/Platform.h"

namespace runnertest {

// Optimised builds play the full half hour the runner is judged by; unoptimised ones
// (the usual test build, several times slower) play a shorter stretch with goals scaled
// to it, so the suite stays quick.
#ifdef NDEBUG
inline constexpr bool kFullLength = true;
#else
inline constexpr bool kFullLength = false;
#endif

// A scratch folder named after the running test (and `tag`) and this process, emptied
// first: suites run side by side from other build folders do not share it.
inline std::string ScratchDir(const std::string& tag = "") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + (tag.empty() ? "" : "_" + tag);
    for (char& c : name)
        if (c == '/') c = '_';
    std::string dir =
        (std::filesystem::temp_directory_path() / ("snack-run-" + name + "-" + testsupport::ProcessTag())).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline bot::RunSettings Settings(const std::string& dataDir, const std::string& scene = "Game_1", bool autoplay = true,
                                 unsigned seed = 1) {
    bot::RunSettings s;
    s.scene = scene;
    s.dataDir = dataDir;
    s.autoplay = autoplay;
    s.seed = seed;
    s.startTime = engine::Clock::Parse("2026-01-01 12:00:00");
    return s;
}

inline std::unique_ptr<bot::HeadlessRun> Open(const bot::RunSettings& s) {
    auto run = std::make_unique<bot::HeadlessRun>(s);
    std::string error;
    EXPECT_TRUE(run->Open(&error)) << error;
    return run;
}

// Plays `seconds` and returns the state dump.
inline nlohmann::ordered_json Play(const bot::RunSettings& s, double seconds) {
    auto run = Open(s);
    run->Advance(seconds);
    return run->Dump();
}

inline nlohmann::json ReadJsonFile(const std::string& path) {
    std::string text;
    if (!engine::Files::ReadAll(path, text)) return nlohmann::json();
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace runnertest
