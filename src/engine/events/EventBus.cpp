#include "engine/events/EventBus.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
std::function<void(float)> IgnoreValue(std::function<void()> fn) {
    return [fn = std::move(fn)](float) {
        if (fn) fn();
    };
}
}  // namespace

EventBus& EventBus::Instance() {
    static EventBus bus;
    return bus;
}

ListenerId EventBus::AddListener(const std::string& name, std::function<void()> fn) {
    return events_[name].AddListener(IgnoreValue(std::move(fn)));
}
ListenerId EventBus::AddListener(const std::string& name, std::function<void(float)> fn) {
    return events_[name].AddListener(std::move(fn));
}
ListenerId EventBus::AddListener(const std::string& name, const Object* owner, std::function<void()> fn) {
    return events_[name].AddListener(owner, IgnoreValue(std::move(fn)));
}
ListenerId EventBus::AddListener(const std::string& name, const Object* owner,
                                 std::function<void(float)> fn) {
    return events_[name].AddListener(owner, std::move(fn));
}

bool EventBus::RemoveListener(const std::string& name, ListenerId id) {
    auto it = events_.find(name);
    return it != events_.end() && it->second.RemoveListener(id);
}

void EventBus::RemoveListeners(const Object* owner) {
    for (auto& [name, signal] : events_) signal.RemoveListeners(owner);
}

void EventBus::Raise(const std::string& name) { Raise(name, 0.f); }

void EventBus::Raise(const std::string& name, float value) {
    auto it = events_.find(name);
    if (it == events_.end()) return;
    // The signal keeps its listener list alive on its own while it runs, so a listener may
    // even clear the whole bus.
    it->second.Invoke(value);
}

void EventBus::Clear() {
    // Mark every listener removed first: a raise in progress must not call any more of them.
    for (auto& [name, signal] : events_) signal.RemoveAllListeners();
    events_.clear();
}

size_t EventBus::ListenerCount(const std::string& name) const {
    auto it = events_.find(name);
    return it == events_.end() ? 0 : it->second.Count();
}

}  // namespace engine
