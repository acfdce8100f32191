#pragma once
// The phone's vibration motor behind a small interface. The game asks for one kind of
// pulse only: a light impact when an item lands on or leaves the player's hands.
//
// The build installs one implementation with Haptics::Install. Without one, the headless
// implementation is used: it only counts pulses, so tests and the runner can see them.
#include <memory>

namespace sdk {

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void LightImpact() = 0;
};

// Counts pulses; the default.
class HeadlessHaptics final : public IHaptics {
public:
    void LightImpact() override { ++lightImpacts; }
    int lightImpacts = 0;
};

// Writes one log line per pulse (the desktop build has no motor).
class LogHaptics final : public IHaptics {
public:
    void LightImpact() override;
};

struct Haptics {
    // The installed implementation (a HeadlessHaptics until something else is installed).
    static IHaptics& Current();
    // Replaces the implementation; nullptr puts a fresh HeadlessHaptics back.
    static void Install(std::unique_ptr<IHaptics> impl);
    // Light-impact pulse through the installed implementation.
    static void LightImpact();
    // Pulses counted by the installed implementation when it is the headless one, else 0.
    static int HeadlessCount();
};

}  // namespace sdk
