#pragma once
// Routines: C++20 coroutines that wait for frames, game seconds or real milliseconds.
//
//   Routine Death() { anim.Play("Dead"); co_await WaitSeconds{1}; Destroy(); }
//   StartRoutine(Death());
//
// A routine started by a component belongs to it: frame and second waits end with the component.
// A real-millisecond wait resumes on the main thread even after its component is gone, so code after
// such a wait tests its handles first. A routine may co_await another routine and resumes when it ends.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

#include "engine/core/block_pool.h"
#include "engine/core/handle.h"

namespace engine {

class Scheduler;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        ComponentId owner;        // null for a task nobody owns
        Scheduler* scheduler = nullptr;  // the one that started the chain: its waits park there
        Handle root;              // the outermost routine of this chain
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        bool cancelled = false;

        // Frames come from the engine's block pool: a fight starts and ends hundreds of short
        // routines a frame.
        static void* operator new(std::size_t size) { return detail::PoolAllocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::PoolFree(frame, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as part of the awaiting one (same owner) and resumes after it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().continuation = parent;
            child.promise().owner = parent.promise().owner;
            child.promise().scheduler = parent.promise().scheduler;
            child.promise().root = parent.promise().root;
            return child;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{handle_}; }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Wait until the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Wait for this many seconds of game time (resumes in the first frame at or after that time).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Wait for real milliseconds; resumes on the main thread whether or not the owner still exists.
struct WaitRealMs {
    double milliseconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
