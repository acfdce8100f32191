/*
 * Plays the part of an ad network using only countdowns. Loads, shows and closes change the state
 * at once but queue their notifications in pending_; Tick advances the timers and then runs the
 * queue. The exception is the reward, which Close reports directly. The full-screen formats share
 * one showing_ slot, so one ad at a time can be on screen.
 */
#include "sdk/ads/SimulatedAdNetwork.h"

#include <vector>

namespace sdk {

namespace {
// Error codes of the simulated network.
constexpr int kNoAdReady = -24;
constexpr int kAnotherAdShowing = -23;
constexpr int kShowFailed = -4205;
}  // namespace

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// Empties the queue along with the handlers, so nothing queued earlier can reach handlers set
// afterwards. The options and the loads and shows counters keep their values.
void SimulatedAdNetwork::Reset() {
    formats_ = {};
    onInitialized_ = {};
    revenueListener_ = {};
    hasKey_ = initializing_ = initialized_ = false;
    initLeft_ = adLeft_ = 0;
    showing_.reset();
    showingUnit_.clear();
    pending_.clear();
    bannerCreated_ = bannerShown_ = bannerLoaded_ = false;
}

// Repeated calls are ignored while starting and once started. Even with a zero delay, initialized_
// turns true only in the next Tick.
void SimulatedAdNetwork::Initialize() {
    if (initialized_ || initializing_) return;
    initializing_ = true;
    initLeft_ = options.initSeconds;
}

void SimulatedAdNetwork::SetHandlers(AdFormat format, AdHandlers handlers) { State(format).handlers = std::move(handlers); }

// Each format has one slot. A call during a load, or with an ad already loaded, starts nothing and
// brings no further onLoaded, but it does replace the unit that a running load will report.
void SimulatedAdNetwork::Load(AdFormat format, const std::string& unit) {
    FormatState& s = State(format);
    s.unit = unit;
    if (s.loading || s.loaded) return;
    ++loads;
    s.loading = true;
    s.loadLeft = options.loadSeconds;
}

bool SimulatedAdNetwork::IsReady(AdFormat format, const std::string& /*unit*/) const { return State(format).loaded; }

void SimulatedAdNetwork::Show(AdFormat format, const std::string& unit) {
    FormatState& s = State(format);
    AdHandlers& h = s.handlers;
    // When another ad is showing, the loaded one isn't spent and can still be shown later.
    if (!s.loaded || showing_) {
        int code = s.loaded ? kAnotherAdShowing : kNoAdReady;
        pending_.push_back([&h, unit, code] {
            if (h.onDisplayFailed) h.onDisplayFailed(unit, code);
        });
        return;
    }
    ++shows;
    // One Show uses up the ad, even when it then fails, so the format needs a new Load.
    s.loaded = false;
    if (options.failShow) {
        // Came on screen, then broke down: no "hidden" follows.
        pending_.push_back([&h, unit] {
            if (h.onDisplayed) h.onDisplayed(unit);
        });
        pending_.push_back([&h, unit] {
            if (h.onDisplayFailed) h.onDisplayFailed(unit, kShowFailed);
        });
        return;
    }
    // Taken at once, not when onDisplayed runs, so a second Show before the next Tick is already
    // refused.
    showing_ = format;
    showingUnit_ = unit;
    adLeft_ = options.adSeconds;
    const double revenue = options.revenue;
    pending_.push_back([this, &h, unit, format, revenue] {
        if (h.onDisplayed) h.onDisplayed(unit);
        if (h.onRevenuePaid) h.onRevenuePaid(unit, revenue);
        if (revenueListener_) revenueListener_(format, unit, revenue);
    });
}

double SimulatedAdNetwork::SecondsLeft() const { return showing_ && adLeft_ > 0 ? adLeft_ : 0.0; }

void SimulatedAdNetwork::ReportReward(const std::string& unit) {
    AdHandlers& h = State(AdFormat::Rewarded).handlers;
    // Straight away, on the thread that closes the ad, before its "hidden" is queued. A real
    // network may call from a thread of its own, so the game's handler only hands over (it
    // locks its queue either way); no thread is made or waited for inside a frame here.
    if (h.onRewardReceived) h.onRewardReceived(unit);
}

// A reward needs the full running time: with adSeconds at 5, closing after 3 seconds of ticks
// leaves adLeft_ at 2 and brings only onHidden.
void SimulatedAdNetwork::Close() {
    if (!showing_) return;
    AdFormat format = *showing_;
    std::string unit = showingUnit_;
    bool earned = adLeft_ <= 0;
    // Freed before the reward handler runs, so that handler finds no ad showing.
    showing_.reset();
    if (format == AdFormat::Rewarded && earned) ReportReward(unit);
    AdHandlers& h = State(format).handlers;
    pending_.push_back([&h, unit] {
        if (h.onHidden) h.onHidden(unit);
    });
}

void SimulatedAdNetwork::Click() {
    if (!showing_) return;
    AdHandlers& h = State(*showing_).handlers;
    std::string unit = showingUnit_;
    pending_.push_back([&h, unit] {
        if (h.onClicked) h.onClicked(unit);
    });
}

// With a banner loading or loaded, another call changes the unit and shows it again without a
// second load.
void SimulatedAdNetwork::CreateBanner(const std::string& unit) {
    FormatState& s = State(AdFormat::Banner);
    s.unit = unit;
    bannerCreated_ = true;
    bannerShown_ = true;  // a new banner is on screen until hidden
    if (!s.loaded && !s.loading) {
        ++loads;
        s.loading = true;
        s.loadLeft = options.loadSeconds;
    }
}

void SimulatedAdNetwork::SetBannerBackgroundColor(const std::string&, float, float, float, float) {}

void SimulatedAdNetwork::ShowBanner(const std::string&) {
    if (bannerCreated_) bannerShown_ = true;
}

void SimulatedAdNetwork::HideBanner(const std::string&) { bannerShown_ = false; }

// Timers move first and notifications run last, so a load that ends in this tick is reported in
// it. With loadSeconds at 1 and ticks of 0.5, onLoaded comes in the second tick.
void SimulatedAdNetwork::Tick(double dt) {
    if (initializing_) {
        initLeft_ -= dt;
        if (initLeft_ <= 0) {
            initializing_ = false;
            initialized_ = true;
            if (onInitialized_) pending_.push_back([this] {
                if (onInitialized_) onInitialized_();
            });
        }
    }
    for (size_t i = 0; i < formats_.size(); ++i) {
        FormatState& s = formats_[i];
        if (!s.loading) continue;
        s.loadLeft -= dt;
        if (s.loadLeft > 0) continue;
        s.loading = false;
        AdHandlers& h = s.handlers;
        std::string unit = s.unit;
        if (options.failLoad) {
            pending_.push_back([&h, unit] {
                if (h.onLoadFailed) h.onLoadFailed(unit, "No fill");
            });
            continue;
        }
        s.loaded = true;
        // The index doubles as the AdFormat value, so formats_ must stay in the enum's order. A
        // banner is paid for on loading, since it doesn't go through Show.
        const bool banner = static_cast<AdFormat>(i) == AdFormat::Banner;
        const double revenue = options.revenue;
        pending_.push_back([this, &h, unit, banner, revenue] {
            if (h.onLoaded) h.onLoaded(unit);
            if (banner) {
                if (h.onRevenuePaid) h.onRevenuePaid(unit, revenue);
                if (revenueListener_) revenueListener_(AdFormat::Banner, unit, revenue);
            }
        });
    }
    if (showing_) {
        adLeft_ -= dt;
        // Without autoClose a finished ad stays up until Close is called. Closing here, before the
        // swap below, delivers onHidden in this same tick.
        if (adLeft_ <= 0 && options.autoClose) Close();
    }
    // Handlers may show or load again; what they cause comes in a later tick.
    std::vector<std::function<void()>> due;
    // The swap also keeps the loop valid: a handler that queues more grows pending_, not the
    // vector being walked.
    due.swap(pending_);
    for (auto& fn : due) fn();
}

}  // namespace sdk
