// Waiting routines: C++20 coroutines a component starts, which suspend for game-clock
// seconds, a frame, real seconds or an asynchronous operation, and resume on a later frame,
// after the per-frame calls, in the order they were started. They end with their component.
//
//   platform::Routine Logo::wait() { co_await platform::waitSeconds(2.5f); load("main"); }
//   ... startRoutine(wait());
#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"

namespace platform {

// Completion flag of work done elsewhere (a download); a routine may wait on it.
class AsyncOperation {
public:
    bool done() const { return done_; }
    void complete() { done_ = true; }

private:
    bool done_ = false;
};

struct RoutineWait {
    enum class Kind { None, GameSeconds, RealSeconds, NextFrame, Operation };
    Kind kind = Kind::None;
    double seconds = 0;                         // as asked; turned into `until` when it begins
    double until = 0;                           // clock value to reach
    std::int64_t afterFrame = 0;                // frame the wait began in
    std::shared_ptr<AsyncOperation> operation;  // for Kind::Operation
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() { if (handle_) handle_.destroy(); }
    // Hands the coroutine over (to the scheduler).
    Handle release() { Handle h = handle_; handle_ = nullptr; return h; }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// The awaitable every wait below returns; the scheduler reads what it asked for.
struct RoutineAwait {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};

// Suspends for `seconds` of game clock (frozen while the time scale is 0).
RoutineAwait waitSeconds(double seconds);
// Suspends until the next frame.
RoutineAwait nextFrame();
// Suspends for `seconds` of real time.
RoutineAwait waitRealSeconds(double seconds);
// Suspends until `operation` completes.
RoutineAwait waitFor(std::shared_ptr<AsyncOperation> operation);

class Engine;

// Runs every routine of the world; owned by the engine.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
    ~RoutineScheduler();
    // Starts `routine` for `owner`: it runs at once up to its first wait.
    void start(Component& owner, Routine routine);
    // Resumes every routine whose wait is over, in start order.
    void resumeDue();
    // Ends the routines of `owner` (its removal, or stopAllRoutines).
    void stopOwnedBy(const Component& owner);
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        Routine::Handle handle;
        const Component* owner;
        std::uint64_t serial;  // start order
    };
    bool due(const RoutineWait& w) const;
    bool step(Entry& e);  // resumes; true when the routine has finished
    void stamp(RoutineWait& w) const;
    Engine& engine_;
    std::vector<Entry> entries_;
    Entry* running_ = nullptr;  // the routine being resumed (a copy outside entries_)
    bool stopRunning_ = false;
    std::uint64_t nextSerial_ = 0;
};

}  // namespace platform
