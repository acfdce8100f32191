#pragma once
// Timed routines as C++20 coroutines. A routine is a member function returning Routine:
//
//     Routine Push(Item* item) {
//         co_await Wait(0.05f);       // scaled seconds; stands still while timeScale is 0
//         co_await NextFrame();       // the next frame's routine step
//         co_await EndOfFrame();      // this frame's end-of-frame step
//         co_await Other();           // runs another routine and waits for its end
//         co_await WaitUntil([&] { return op->isDone; });  // checked once a frame
//     }
//
// Start it with Component::StartCoroutine(Push(item)); it runs at once up to its first
// wait. A routine stops when stopped by handle, when its component is destroyed, and
// when its object is deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Child, Until };

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;      // for Seconds: how long
        uint64_t child = 0;      // for Child: the routine waited for
        std::function<bool()> until;         // for Until: the condition
        std::function<void()> whileWaiting;  // for Until: called each frame it does not hold
        Component* owner = nullptr;
        uint64_t id = 0;  // the routine's own id, given when it starts

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

    // co_await on a Routine starts it as a child of the awaiting routine.
    struct ChildAwaiter {
        Handle child;
        uint64_t childId = 0;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(std::coroutine_handle<promise_type> parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle h_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().wait = WaitKind::NextFrame;
    }
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().wait = WaitKind::EndOfFrame;
    }
    void await_resume() const noexcept {}
};

// Waits for a routine started elsewhere (by handle) to end.
struct WaitRoutine {
    RoutineHandle handle;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().wait = WaitKind::Child;
        h.promise().child = handle.id;
    }
    void await_resume() const noexcept {}
};

// Goes on once `done()` holds. It is checked at once and then in each frame's routine step
// (never again in the frame in which the routine waited); each time it does not hold yet,
// `whileWaiting` runs (to report progress, say).
//
// The two calls must capture by reference ([&], [this]): the compiler we build with
// destroys temporaries of a co_await expression twice, which is harmless only for objects
// with nothing to destroy. The routine's frame keeps what they refer to alive.
struct NothingWhileWaiting {
    void operator()() const {}
};

template <class Done, class Each>
struct WaitCondition {
    static_assert(std::is_trivially_destructible_v<Done> && std::is_trivially_destructible_v<Each>,
                  "WaitUntil: capture by reference, e.g. [&] or [this]");
    const Done* done;
    const Each* whileWaiting;
    bool await_ready() const {
        if ((*done)()) return true;
        (*whileWaiting)();
        return false;
    }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        h.promise().wait = WaitKind::Until;
        h.promise().until = *done;
        h.promise().whileWaiting = *whileWaiting;
    }
    void await_resume() const noexcept {}
};

template <class Done, class Each = NothingWhileWaiting>
WaitCondition<Done, Each> WaitUntil(const Done& done, const Each& whileWaiting = Each{}) {
    return {&done, &whileWaiting};
}
inline WaitSeconds Wait(double seconds) { return WaitSeconds{seconds}; }
inline WaitNextFrame NextFrame() { return {}; }
inline WaitEndOfFrame EndOfFrame() { return {}; }

}  // namespace engine
