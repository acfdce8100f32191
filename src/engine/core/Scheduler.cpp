/*
 * Runs one world's timed calls and coroutines against its clock. RunTimers and RunRoutineStep
 * first collect the ids of what is due, then look each one up again before running it, because the
 * code they call may add, cancel or stop entries. Resume carries a routine to its next wait, then
 * notes that wait, finishes the routine or carries out a stop requested meanwhile. Life tokens
 * show whether an owner still exists, and the per-owner counts must drop whenever a timer or
 * routine ends.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Keeps rounding in summed times from delaying a due call by a frame.
constexpr double kTimeEps = 1e-6;
std::weak_ptr<char> TokenOf(const Component* owner) {
    return owner ? std::weak_ptr<char>(owner->LifeToken()) : std::weak_ptr<char>();
}
}  // namespace

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
    for (auto& [id, r] : routines_)
        if (r.h) r.h.destroy();
    routines_.clear();
    routineOwners_.clear();
}

// The owner serves only as a key and is not dereferenced, so it may already be destroyed.
void Scheduler::Forget(std::unordered_map<const Component*, int>& counts, const Component* owner) {
    auto it = counts.find(owner);
    if (it != counts.end() && --it->second <= 0) counts.erase(it);
}

// ---------------------------------------------------------------- timers

void Scheduler::AddTimer(Component* owner, const std::string& name, double delay, double period,
                         std::function<void()> fn) {
    // A negative delay counts as zero. Ids rise along the vector, which the binary search in
    // RunTimers relies on.
    timers_.push_back({nextTimerId_++, owner, TokenOf(owner), name, time_.time + std::max(0.0, delay), period,
                       std::move(fn)});
    ++timerOwners_[owner];
}

void Scheduler::CancelTimers(const Component* owner, const std::string* name) {
    if (!timerOwners_.count(owner)) return;
    for (auto& t : timers_)
        if (!t.dead && t.owner == owner && (!name || t.name == *name)) {
            // Only marked, not erased, since a timer's call may cancel while RunTimers is working
            // through the list; the sweep at its end removes it.
            t.dead = true;
            Forget(timerOwners_, owner);
        }
}

bool Scheduler::HasTimer(const Component* owner, const std::string* name) const {
    if (!timerOwners_.count(owner)) return false;
    for (auto& t : timers_)
        if (!t.dead && t.owner == owner && (!name || t.name == *name)) return true;
    return false;
}

void Scheduler::RunTimers() {
    if (timers_.empty()) return;
    // Timers added while running wait for the next frame.
    const size_t count = timers_.size();
    std::vector<std::pair<double, uint64_t>> due;  // (due time, id); ids rise with the index
    for (size_t i = 0; i < count; ++i)
        if (!timers_[i].dead && timers_[i].due <= time_.time + kTimeEps) due.emplace_back(timers_[i].due, timers_[i].id);
    // Stable, so timers due at the same moment run in the order they were added.
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [when, id] : due) {
        // The vector only grows at the back while timers run, and ids rise along it.
        auto it = std::lower_bound(timers_.begin(), timers_.end(), id,
                                   [](const Timer& t, uint64_t v) { return t.id < v; });
        // An earlier call in this pass may have cancelled it.
        if (it == timers_.end() || it->id != id || it->dead) continue;
        if (it->token.expired()) {
            it->dead = true;
            Forget(timerOwners_, it->owner);
            continue;
        }
        std::function<void()> fn = it->fn;  // the call may add timers and move the vector
        // The timer is settled before its call, because `it` may dangle afterwards. A one-shot
        // therefore no longer shows up in HasTimer during its own call.
        if (it->period < 0) {
            it->dead = true;
            Forget(timerOwners_, it->owner);
        } else {
            it->due += std::max(it->period, 1e-4);
            // Missed beats are skipped, not made up: with period 1, due 3 and time 5.5, the next
            // due time is 6.5, not 4. The 1e-4 floor moves a zero period forward.
            if (it->due <= time_.time) it->due = time_.time + std::max(it->period, 1e-4);
        }
        if (fn) fn();
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [this](const Timer& t) {
                                     // Dead timers gave back their owner's count when they were
                                     // marked; counting them here again would take it too low.
                                     if (t.dead) return true;
                                     if (!t.token.expired()) return false;
                                     Forget(timerOwners_, t.owner);
                                     return true;
                                 }),
                  timers_.end());
}

// ---------------------------------------------------------------- routines

RoutineHandle Scheduler::StartRoutine(Component* owner, Routine::Handle h, uint64_t parent) {
    const uint64_t id = nextRoutineId_++;
    h.promise().owner = owner;
    h.promise().id = id;
    RoutineEntry e;
    e.owner = owner;
    e.token = TokenOf(owner);
    e.h = h;
    e.parent = parent;
    // Stored before the first run, so the routine can already be found by id when it starts
    // children or is stopped.
    routines_.emplace(id, std::move(e));
    ++routineOwners_[owner];
    Resume(id);
    return RoutineHandle{id};
}

bool Scheduler::StartChild(Routine::Handle child, Routine::Handle parent, uint64_t& childId) {
    RoutineHandle h = StartRoutine(parent.promise().owner, child, parent.promise().id);
    childId = h.id;
    // The child ran to its end without waiting. Returning false from await_suspend lets the parent
    // go on without suspending.
    if (!RoutineAlive(h.id)) return false;
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = h.id;
    return true;
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    return World::Current()->scheduler().StartChild(child, parent, childId);
}

bool WaitRoutine::await_ready() const noexcept {
    World* w = World::Current();
    return !handle || !w || !w->scheduler().RoutineAlive(handle.id);
}

bool Scheduler::RoutineAlive(uint64_t id) const {
    auto it = routines_.find(id);
    // A routine asked to stop counts as over, even while its frame still exists.
    return it != routines_.end() && !it->second.stopRequested;
}

void Scheduler::NoteSuspended(RoutineEntry& r, const Routine::promise_type& p) {
    r.wait = p.wait;
    r.resumeAt = time_.time + p.seconds;
    r.child = p.child;
    r.suspendedFrame = time_.frameCount;
    r.suspendedInEndPhase = inEndPhase_;
}

// The id must be in the map. A wait without a condition counts as met.
bool Scheduler::ConditionMet(uint64_t id) {
    auto it = routines_.find(id);
    RoutineEntry& e = it->second;
    auto& p = e.h.promise();
    // The condition and the per-frame call are the routine's own code: while they run it
    // counts as running, so stopping it from there takes effect afterwards.
    e.running = true;
    bool met = !p.until || p.until();
    if (!met && p.whileWaiting) p.whileWaiting();
    // Looked up again, as the calls above may have changed the map.
    it = routines_.find(id);
    if (it == routines_.end()) return false;
    RoutineEntry& r = it->second;
    r.running = false;
    if (r.stopRequested) {
        DestroyRoutineEntry(id);
        return false;
    }
    if (met) {
        r.h.promise().until = nullptr;
        r.h.promise().whileWaiting = nullptr;
        return true;
    }
    r.suspendedFrame = time_.frameCount;
    return false;
}

void Scheduler::Resume(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    RoutineEntry& e = it->second;
    // A routine without an owner has an empty token, which also reads as expired; the owner test
    // keeps it going.
    if (e.token.expired() && e.owner) {
        DestroyRoutineEntry(id);
        return;
    }
    if (e.wait == WaitKind::Until) {
        if (!ConditionMet(id)) return;
        it = routines_.find(id);
    }
    it->second.h.promise().wait = WaitKind::None;
    it->second.running = true;
    Routine::Handle h = it->second.h;
    h.resume();
    it = routines_.find(id);  // the map may have changed while the routine ran
    if (it == routines_.end()) return;
    RoutineEntry& r = it->second;
    r.running = false;
    // A running coroutine must not be destroyed, so a stop made during the run is carried out
    // here, once it has suspended or ended.
    if (r.stopRequested) {
        DestroyRoutineEntry(id);
        return;
    }
    if (h.done()) {
        FinishRoutine(id);
        return;
    }
    NoteSuspended(r, h.promise());
    if (r.wait == WaitKind::Child && !RoutineAlive(r.child)) {
        // Waited-for routine is already over: go on in the next routine step.
        r.wait = WaitKind::NextFrame;
    }
}

void Scheduler::FinishRoutine(uint64_t id) {
    // Removed first, so that routines woken below already see this one as over.
    DestroyRoutineEntry(id);
    // Wake the routines that waited for this one, at once.
    std::vector<uint64_t> waiting;
    // A running waiter is left out because resuming a coroutine that isn't suspended is undefined.
    // Ids are gathered first, since Resume may change the map.
    for (auto& [rid, r] : routines_)
        if (r.wait == WaitKind::Child && r.child == id && !r.running) waiting.push_back(rid);
    for (uint64_t w : waiting) Resume(w);
}

void Scheduler::DestroyRoutineEntry(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    Routine::Handle h = it->second.h;
    Forget(routineOwners_, it->second.owner);
    // Erased before the frame is destroyed, so destructors of the routine's locals that call back
    // here no longer find it.
    routines_.erase(it);
    if (h) h.destroy();
}

void Scheduler::StopRoutine(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    // Children are gathered before the parent may be destroyed, then stopped in turn, so the whole
    // tree below the routine ends.
    std::vector<uint64_t> children;
    for (auto& [rid, r] : routines_)
        if (r.parent == id) children.push_back(rid);
    // Resume or ConditionMet destroys a running routine once control returns to it.
    if (it->second.running) it->second.stopRequested = true;
    else DestroyRoutineEntry(id);
    for (uint64_t c : children) StopRoutine(c);
}

void Scheduler::StopRoutines(const Component* owner) {
    if (!routineOwners_.count(owner)) return;
    std::vector<uint64_t> ids;
    for (auto& [id, r] : routines_)
        if (r.owner == owner) ids.push_back(id);
    // Stopping a parent may already have removed a child in this list; StopRoutine ignores unknown
    // ids.
    for (uint64_t id : ids) StopRoutine(id);
}

void Scheduler::RunRoutineStep(bool endOfFrame) {
    if (routines_.empty()) return;
    // The map is ordered by id, so ready routines resume in the order they were started.
    std::vector<uint64_t> ids;
    for (auto& [id, r] : routines_) {
        if (r.running || r.stopRequested) continue;
        bool ready = false;
        // A wait for the end of frame 10 made before the end phase is over in frame 10; one made
        // during that phase lasts until frame 11.
        if (endOfFrame) {
            ready = r.wait == WaitKind::EndOfFrame &&
                    (r.suspendedFrame < time_.frameCount || !r.suspendedInEndPhase);
        } else if (r.suspendedFrame < time_.frameCount) {
            // The wait must have begun in an earlier frame, so even Wait(0) takes until the next
            // one.
            if (r.wait == WaitKind::NextFrame || r.wait == WaitKind::Until) ready = true;
            else if (r.wait == WaitKind::Seconds) ready = time_.time + kTimeEps >= r.resumeAt;
        }
        if (ready) ids.push_back(id);
    }
    for (uint64_t id : ids) Resume(id);
}

void Scheduler::RunRoutines() { RunRoutineStep(false); }

void Scheduler::RunEndOfFrameRoutines() {
    // NoteSuspended copies this flag into waits made during the step, which keeps them from ending
    // in the same frame.
    inEndPhase_ = true;
    RunRoutineStep(true);
    inEndPhase_ = false;
}

}  // namespace engine
