#include "bot/run/HeadlessRun.h"

#include <chrono>
#include <cmath>

#include "bot/autoplay/Errands.h"
#include "bot/run/StateDump.h"
#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/WriteBehind.h"
#include "game/session/GameSession.h"

namespace bot {

namespace {
// Game seconds between two looks at the customers for the served count.
constexpr double kObservePeriod = 0.25;
}  // namespace

HeadlessRun::HeadlessRun(RunSettings settings) : settings_(std::move(settings)) {
    if (settings_.fps < 1) settings_.fps = 1;
}

HeadlessRun::~HeadlessRun() {
    bot_.Detach();
    // The world goes first (what it writes while closing counts too), then everything the
    // run wrote is put on disk: whoever made the run may read or remove its folder next.
    world_.reset();
    engine::WriteBehind::Flush();
    engine::Joystick::Release();
}

bool HeadlessRun::Open(std::string* error) {
    world_ = std::make_unique<engine::World>();
    world_->time.targetFrameRate = settings_.fps;
    game::GameSession::Settings session;
    session.seed = settings_.seed;
    session.dataDir = settings_.dataDir;
    session.startTime = settings_.startTime;
    game::GameSession::Start(*world_, session);

    const std::string first = settings_.scene.empty() ? "Boot" : settings_.scene;
    engine::SceneManager& scenes = world_->Get<engine::SceneManager>();
    if (!scenes.Load(first)) {
        if (error) *error = "cannot open scene " + first + ": " + scenes.LastError();
        return false;
    }
    if (settings_.autoplay) bot_.Attach(*world_);
    return true;
}

void HeadlessRun::StepFrame() {
    // The bot's taps come before the frame and write with it, as a player's taps do.
    engine::WriteBehind::Batch batch;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if (settings_.autoplay) bot_.Tick();
    const auto stepped = Clock::now();
    world_->Step(1.f / static_cast<float>(settings_.fps));
    const auto done = Clock::now();
    lastCost_.botUs = std::chrono::duration<double, std::micro>(stepped - start).count();
    lastCost_.gameUs = std::chrono::duration<double, std::micro>(done - stepped).count();
    ++frames_;
    cars_.Observe();
    if (settings_.claimOffline && ClaimOffLineOffer(*world_)) ++offlineClaims_;
    if (GameSeconds() >= nextObserve_) {
        served_.Observe(*world_, GameSeconds());
        nextObserve_ = GameSeconds() + kObservePeriod;
    }
}

void HeadlessRun::Advance(double seconds, const std::function<void(HeadlessRun&)>& everyMinute) {
    const long frames = std::lround(seconds * settings_.fps);
    const long perMinute = 60L * settings_.fps;
    for (long f = 0; f < frames; ++f) {
        StepFrame();
        if (everyMinute && frames_ % perMinute == 0) everyMinute(*this);
    }
}

nlohmann::ordered_json HeadlessRun::Dump() {
    served_.Observe(*world_, GameSeconds());
    nlohmann::ordered_json j = BuildStateDump(*world_, GameSeconds(), served_.count());
    // Cars served over the whole run, as customers are (the window alone knows its visit).
    cars_.Observe();
    j["cars"]["served"] = cars_.count();
    if (served_.firstServedAt() >= 0) j["firstCustomerServedAt"] = served_.firstServedAt();
    else j["firstCustomerServedAt"] = nullptr;
    return j;
}

std::string HeadlessRun::ProgressLine() {
    served_.Observe(*world_, GameSeconds());
    return bot::ProgressLine(*world_, GameSeconds(), served_.count());
}

}  // namespace bot
