#pragma once
// A list of listeners called synchronously in the order they were added. Used by the event
// bus and by the UI widgets (button clicks, slider and toggle changes).
//
// Listeners may be added or removed while the signal is being invoked: a removed listener
// that has not been called yet is skipped, and one added during the call waits for the next
// one. A listener bound to an owner (any object or component) is dropped once the owner is
// destroyed, so it never runs on a dead object. Copying a signal gives an empty one:
// listeners belong to the instance they were added to.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using ListenerId = uint64_t;

namespace detail {
// One sequence for every signal, so an id from one list never removes from another.
inline ListenerId NextListenerId() {
    static ListenerId next = 1;
    return next++;
}
}  // namespace detail

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;

    ListenerId AddListener(Fn fn) { return Add(nullptr, std::move(fn)); }
    ListenerId AddListener(const Object* owner, Fn fn) { return Add(owner, std::move(fn)); }

    // False when no listener has that id (already removed, or never added here).
    bool RemoveListener(ListenerId id) {
        for (auto& e : S().entries)
            if (e.id == id && !e.removed) {
                e.removed = true;
                Prune(S());
                return true;
            }
        return false;
    }
    // Drops every listener bound to `owner`.
    void RemoveListeners(const Object* owner) {
        if (!owner) return;
        for (auto& e : S().entries)
            if (e.bound && e.ownerId == owner->InstanceId() && !e.owner.expired()) e.removed = true;
        Prune(S());
    }
    void RemoveAllListeners() {
        for (auto& e : S().entries) e.removed = true;
        Prune(S());
    }

    void Invoke(Args... args) {
        // Work on a shared copy of the state: a listener may destroy the signal's owner.
        std::shared_ptr<State> st = state_;
        if (!st) return;
        ++st->invoking;
        const size_t n = st->entries.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& e = st->entries[i];
            if (e.removed) continue;
            if (e.bound && e.owner.expired()) {
                e.removed = true;
                continue;
            }
            std::shared_ptr<Fn> fn = e.fn;  // the vector may grow during the call
            if (fn && *fn) (*fn)(args...);
        }
        --st->invoking;
        Prune(*st);
    }

    // Listeners that would still be called (owners alive).
    size_t Count() const {
        if (!state_) return 0;
        size_t c = 0;
        for (auto& e : state_->entries)
            if (!e.removed && !(e.bound && e.owner.expired())) ++c;
        return c;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        ListenerId id = 0;
        std::shared_ptr<Fn> fn;
        bool bound = false;
        int ownerId = 0;
        std::weak_ptr<char> owner;
        bool removed = false;
    };
    struct State {
        std::vector<Entry> entries;
        int invoking = 0;
    };

    State& S() {
        if (!state_) state_ = std::make_shared<State>();
        return *state_;
    }

    ListenerId Add(const Object* owner, Fn fn) {
        Entry e;
        e.id = detail::NextListenerId();
        e.fn = std::make_shared<Fn>(std::move(fn));
        if (owner) {
            e.bound = true;
            e.ownerId = owner->InstanceId();
            e.owner = owner->LifeToken();
        }
        S().entries.push_back(std::move(e));
        return S().entries.back().id;
    }

    static void Prune(State& st) {
        if (st.invoking > 0) return;
        auto& v = st.entries;
        size_t w = 0;
        for (size_t r = 0; r < v.size(); ++r) {
            bool dead = v[r].removed || (v[r].bound && v[r].owner.expired());
            if (!dead) {
                if (w != r) v[w] = std::move(v[r]);
                ++w;
            }
        }
        v.resize(w);
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine
