/*
 * Keeps the program's one ad network in a function-local static, made as a SimulatedAdNetwork on
 * first use and never left null, so Current can dereference it unchecked.
 */
#include "sdk/ads/AdNetwork.h"

#include "sdk/ads/SimulatedAdNetwork.h"

namespace sdk {

const char* ToString(AdFormat f) {
    switch (f) {
        case AdFormat::AppOpen: return "AppOpen";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::Banner: return "Banner";
    }
    return "?";
}

namespace {
std::unique_ptr<IAdNetwork>& Slot() {
    static std::unique_ptr<IAdNetwork> impl = std::make_unique<SimulatedAdNetwork>();
    return impl;
}
}  // namespace

IAdNetwork& AdNetwork::Current() { return *Slot(); }

void AdNetwork::Install(std::unique_ptr<IAdNetwork> impl) {
    // The old network is destroyed here, so references taken earlier from Current must not be used
    // again.
    Slot() = impl ? std::move(impl) : std::make_unique<SimulatedAdNetwork>();
}

SimulatedAdNetwork* AdNetwork::Simulated() { return dynamic_cast<SimulatedAdNetwork*>(Slot().get()); }

}  // namespace sdk
