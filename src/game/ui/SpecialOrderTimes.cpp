/*
 * Keeps the two running clocks in memory in front of the preference store. A kept value hides the
 * stored one until Flush writes it or a Set call replaces it. Both clocks share one write time, so
 * a tick of either can write both.
 */
#include "game/ui/SpecialOrderTimes.h"

#include <optional>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/state/Prefs.h"

namespace game {

namespace {

struct Kept {
    std::optional<float> creatTime;
    std::optional<float> deliveryTime;
    double writtenAt = -1.0;  // unscaled time of the last write
    const engine::World* world = nullptr;  // the clock above belongs to this world
};

Kept& State() {
    static Kept k;
    return k;
}

double Now() { return engine::World::Current() ? engine::Time::unscaledTime() : 0.0; }

void WriteIfDue() {
    Kept& k = State();
    const double now = Now();
    // A new world starts its clock at zero again.
    if (k.world != engine::World::Current() || now < k.writtenAt) {
        k.world = engine::World::Current();
        k.writtenAt = now;
    }
    // With the last write at 10.0, a tick at 10.5 is only kept and one at 11.0 is written.
    if (now - k.writtenAt >= SpecialOrderTimes::kWriteEvery) SpecialOrderTimes::Flush();
}

}  // namespace

float SpecialOrderTimes::CreatTime() {
    const Kept& k = State();
    return k.creatTime ? *k.creatTime : Prefs::CreatTime();
}

float SpecialOrderTimes::DeliveryTime() {
    const Kept& k = State();
    return k.deliveryTime ? *k.deliveryTime : Prefs::DeliveryTime();
}

void SpecialOrderTimes::TickCreatTime(float seconds) {
    State().creatTime = seconds;
    WriteIfDue();
}

void SpecialOrderTimes::TickDeliveryTime(float seconds) {
    State().deliveryTime = seconds;
    WriteIfDue();
}

void SpecialOrderTimes::SetCreatTime(float seconds) {
    // Dropped so that readers see the new stored value and a later Flush cannot overwrite it with
    // the old one.
    State().creatTime.reset();
    Prefs::SetCreatTime(seconds);
}

void SpecialOrderTimes::SetDeliveryTime(float seconds) {
    State().deliveryTime.reset();
    Prefs::SetDeliveryTime(seconds);
}

void SpecialOrderTimes::Flush() {
    Kept& k = State();
    if (k.creatTime) Prefs::SetCreatTime(*k.creatTime);
    if (k.deliveryTime) Prefs::SetDeliveryTime(*k.deliveryTime);
    k.creatTime.reset();
    k.deliveryTime.reset();
    k.writtenAt = Now();
    k.world = engine::World::Current();
}

void SpecialOrderTimes::Forget() {
    Kept& k = State();
    k.creatTime.reset();
    k.deliveryTime.reset();
    k.writtenAt = -1.0;
    k.world = nullptr;
}

}  // namespace game
