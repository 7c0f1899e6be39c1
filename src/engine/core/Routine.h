#pragma once
// Routines: C++20 coroutines owned by a Behaviour, resumed by the World after a wait.
//
//   Routine Blink(Behaviour& self) {
//       for (;;) { Toggle(); co_await WaitForSeconds{0.5f}; }
//   }
//   StartRoutine(Blink(*this));
//
// Waits (a wait never completes in the frame or step it began in):
//   NextFrame{}                 resumes after the next frame's Update
//   WaitForSeconds{s}           after Update on the first frame with >= s of game time elapsed
//   WaitForSecondsRealtime{s}   the same on unscaled time (runs at time scale 0)
//   WaitForFixedUpdate{}        after the next physics step (and its contact notifications)
//   WaitForEndOfFrame{}         after rendering, before deferred destroys
//   WaitUntil{pred} / WaitWhile{pred}  checked after Update each frame
//   co_await OtherRoutine()     runs the child at once; resumes when it has finished
// A routine runs synchronously up to its first wait when started. It stops when its
// owner is destroyed or its owner's object is deactivated (not when the owner is merely
// disabled), or through StopRoutine/StopAllRoutines; a stopped routine's frame (and its
// locals) is destroyed at once, or right after it suspends when it stops itself.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

class Behaviour;
class RoutineScheduler;
struct RoutineEntry;

struct NextFrame {};
struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

// Identifies a started routine; stale handles are harmless.
struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        RoutineEntry* entry;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    struct ChildAwaiter {
        promise_type* parent;
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineEntry* entry = nullptr;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(NextFrame) noexcept;
        WaitAwaiter await_transform(const WaitForSeconds& w) noexcept;
        WaitAwaiter await_transform(const WaitForSecondsRealtime& w) noexcept;
        WaitAwaiter await_transform(WaitForFixedUpdate) noexcept;
        WaitAwaiter await_transform(WaitForEndOfFrame) noexcept;
        WaitAwaiter await_transform(WaitUntil w) noexcept;
        WaitAwaiter await_transform(WaitWhile w) noexcept;
        ChildAwaiter await_transform(Routine&& child) noexcept;
    };

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (_handle) _handle.destroy();
    }
    // Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

} // namespace eng
