/*
 * Describes this machine unless Set has put an override into the one shared state that both
 * getters consult; Reset clears it.
 */
#include "sdk/device/DeviceInfo.h"

#include <sys/utsname.h>

namespace sdk {

namespace {
struct State {
    bool overridden = false;
    DeviceType type = DeviceType::Desktop;
    std::string model;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

DeviceType DeviceInfo::Type() { return S().overridden ? S().type : DeviceType::Desktop; }

std::string DeviceInfo::Model() {
    if (S().overridden) return S().model;
    utsname u{};
    // Gives the system and machine names, such as "Linux x86_64"; the fixed text below covers a
    // failed uname.
    if (::uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
    return "PC";
}

void DeviceInfo::Set(DeviceType type, const std::string& model) { S() = State{true, type, model}; }
void DeviceInfo::Reset() { S() = State{}; }

}  // namespace sdk
