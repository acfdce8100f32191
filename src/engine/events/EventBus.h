#pragma once
// The game's named event bus: one for the whole run (it survives scene loads; the game
// empties it when it leaves a scene). Listeners of an event are called synchronously, in
// the order they subscribed.
//
//     EventBus::Instance().AddListener("SetWork", this, [this] { SetWork(); });
//     EventBus::Instance().Raise("SetWork");
//     EventBus::Instance().AddListener("loading", [](float progress) { ... });
//     EventBus::Instance().Raise("loading", 0.4f);
//
// An event may carry one float. A listener without a parameter ignores it; a listener
// with one receives 0 when the event is raised without a value. A listener bound to an
// owner (usually the subscribing component) is dropped once the owner is destroyed.
// Adding or removing listeners while an event is being raised is safe: a listener added
// during a raise is first called by the next one.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/events/Signal.h"

namespace engine {

class EventBus {
public:
    static EventBus& Instance();

    ListenerId AddListener(const std::string& name, std::function<void()> fn);
    ListenerId AddListener(const std::string& name, std::function<void(float)> fn);
    ListenerId AddListener(const std::string& name, const Object* owner, std::function<void()> fn);
    ListenerId AddListener(const std::string& name, const Object* owner, std::function<void(float)> fn);

    // False when the event has no listener with that id.
    bool RemoveListener(const std::string& name, ListenerId id);
    // Every listener of every event bound to `owner`.
    void RemoveListeners(const Object* owner);

    void Raise(const std::string& name);
    void Raise(const std::string& name, float value);

    // Drops every listener of every event.
    void Clear();

    size_t ListenerCount(const std::string& name) const;

private:
    std::unordered_map<std::string, Signal<float>> events_;
};

}  // namespace engine
