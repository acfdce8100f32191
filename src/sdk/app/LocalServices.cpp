/*
 * Builds the analytics, the call recorder and the simulated ad network and puts each in its
 * process-wide slot, replacing what was there. Each one gets its files or options before it is
 * installed.
 */
#include "sdk/app/LocalServices.h"

#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/store/Files.h"
#include "sdk/ads/SimulatedAdNetwork.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/ruvo/RuvoBridge.h"

namespace sdk {

void UseLocalServices(const LocalServiceOptions& options) {
    auto analytics = std::make_unique<LocalAnalytics>();
    analytics->WriteTo(LocalAnalytics::DefaultLogFile());
    std::string error;
    // A failed load leaves the remote configs empty, so reads return their callers' defaults and
    // the set-up carries on.
    if (!analytics->LoadRemoteConfigs(engine::Assets::Root() + "/settings/remote-config.json", &error))
        engine::Log::ProgramError("remote configs: " + error + "; using the built-in pacing");
    Analytics::Install(std::move(analytics));

    auto recorder = std::make_unique<RuvoRecorder>();
    recorder->WriteTo(engine::Files::PersistentDataPath() + "/ruvo-calls.jsonl");
    RuvoBridge::Install(std::move(recorder));

    SimulatedAdNetwork::Options ads;
    ads.autoClose = options.autoCloseAds;
    AdNetwork::Install(std::make_unique<SimulatedAdNetwork>(ads));
}

}  // namespace sdk
