#pragma once
// Timed calls (Component::Invoke) and routines (Component::StartCoroutine) of one world.
// The world owns one and runs it at two points of the frame: the timers and routines after
// Update, the end-of-frame routines after LateUpdate (see docs/architecture.md).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
struct TimeState;

class Scheduler {
public:
    explicit Scheduler(const TimeState& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- timed calls ---
    void AddTimer(Component* owner, const std::string& name, double delay, double period,
                  std::function<void()> fn);
    // Every timer of `owner`, or only those called `*name`.
    void CancelTimers(const Component* owner, const std::string* name);
    bool HasTimer(const Component* owner, const std::string* name) const;

    // --- routines ---
    RoutineHandle StartRoutine(Component* owner, Routine::Handle h, uint64_t parent = 0);
    void StopRoutine(uint64_t id);
    void StopRoutines(const Component* owner);
    bool RoutineAlive(uint64_t id) const;
    size_t RoutineCount() const { return routines_.size(); }
    // For Routine's child awaiter: starts `child` for the awaiting routine; false if it
    // already ended (the parent goes on at once).
    bool StartChild(Routine::Handle child, Routine::Handle parent, uint64_t& childId);

    // --- the frame's steps ---
    // Timers that are due, earliest first; timers added meanwhile wait for the next frame.
    void RunTimers();
    // Routines whose wait is over (seconds, next frame, a condition that now holds).
    void RunRoutines();
    // Routines waiting for the end of the frame.
    void RunEndOfFrameRoutines();

    // Ends every routine without running it further (world teardown).
    void Clear();

private:
    struct Timer {
        uint64_t id;
        Component* owner;
        std::weak_ptr<char> token;
        std::string name;
        double due;
        double period;  // < 0: once
        std::function<void()> fn;
        bool dead = false;
    };
    struct RoutineEntry {
        Component* owner;
        std::weak_ptr<char> token;
        Routine::Handle h;
        uint64_t parent = 0;
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;
        uint64_t child = 0;
        int suspendedFrame = 0;
        bool suspendedInEndPhase = false;
        bool running = false;
        bool stopRequested = false;
    };

    void RunRoutineStep(bool endOfFrame);
    void Resume(uint64_t id);
    // A routine waiting for a condition: true when the condition holds and it may go on.
    bool ConditionMet(uint64_t id);
    void NoteSuspended(RoutineEntry& r, const Routine::promise_type& p);
    void FinishRoutine(uint64_t id);
    void DestroyRoutineEntry(uint64_t id);
    void Forget(std::unordered_map<const Component*, int>& counts, const Component* owner);

    const TimeState& time_;
    std::vector<Timer> timers_;
    std::map<uint64_t, RoutineEntry> routines_;
    // How many live timers / routines each owner has, so that removing a component that
    // has none costs no scan.
    std::unordered_map<const Component*, int> timerOwners_;
    std::unordered_map<const Component*, int> routineOwners_;
    uint64_t nextTimerId_ = 1;
    uint64_t nextRoutineId_ = 1;
    bool inEndPhase_ = false;
};

}  // namespace engine
