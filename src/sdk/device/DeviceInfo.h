#pragma once
// What the game asks about the device: its kind and its model name. This build runs on a
// desktop; tests may pretend to be a phone or a tablet.
#include <string>

namespace sdk {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

struct DeviceInfo {
    static DeviceType Type();
    static std::string Model();
    // For tests; Reset() goes back to this machine.
    static void Set(DeviceType type, const std::string& model);
    static void Reset();
};

}  // namespace sdk
