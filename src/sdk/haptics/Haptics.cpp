/*
 * Passes each pulse to the one installed implementation, held in a process-wide slot that starts
 * with the counting one.
 */
#include "sdk/haptics/Haptics.h"

#include "engine/log/Log.h"

namespace sdk {

namespace {
std::unique_ptr<IHaptics>& Slot() {
    static std::unique_ptr<IHaptics> impl = std::make_unique<HeadlessHaptics>();
    return impl;
}
}  // namespace

void LogHaptics::LightImpact() { engine::Log::Info("haptic: light impact"); }

IHaptics& Haptics::Current() { return *Slot(); }

void Haptics::Install(std::unique_ptr<IHaptics> impl) {
    // The replaced implementation is destroyed with its count, so a reference from Current() must
    // not outlive this call.
    Slot() = impl ? std::move(impl) : std::make_unique<HeadlessHaptics>();
}

void Haptics::LightImpact() { Slot()->LightImpact(); }

int Haptics::HeadlessCount() {
    auto* h = dynamic_cast<HeadlessHaptics*>(Slot().get());
    return h ? h->lightImpacts : 0;
}

}  // namespace sdk
