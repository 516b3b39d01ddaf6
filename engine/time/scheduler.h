#pragma once
// Runs a world's routines and timers. Frame and second waits resume in the routine phase of the frame;
// real waits in the real-time phase, later in the same frame (see world.h). Each world has its own.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/time/routine.h"

namespace engine {

class Scene;

class Scheduler {
public:
    explicit Scheduler(Scene& scene);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait. A null owner makes it a task nobody owns.
    void Start(Routine routine, ComponentId owner);
    void StopAll(ComponentId owner);

    // Timers call a method registered by name on the owner's type.
    void InvokeRepeating(ComponentId owner, std::string method, float delay, float interval);
    void Invoke(ComponentId owner, std::string method, float delay);
    void CancelInvoke(ComponentId owner);
    size_t PendingTimers(ComponentId owner) const;

    // --- clock (the frame loop advances it) ---
    double time() const { return time_; }             // game seconds since start
    double realtime() const { return realtime_; }     // real seconds since start
    uint64_t frame() const { return frame_; }
    void AdvanceFrame(double game_dt, double real_now);

    // --- frame-loop phases ---
    void RunRoutinePhase();   // frame waits, second waits, timers
    void RunRealTimePhase();  // real-millisecond continuations that are due

    size_t WaitingCount() const { return frame_waits_.size() + second_waits_.size() + real_waits_.size(); }
    size_t TimerCount() const;  // timers not cancelled, of every owner

    // Called by the awaitables.
    void ParkFrame(Routine::Handle h);
    void ParkSeconds(Routine::Handle h, double seconds);
    void ParkReal(Routine::Handle h, double milliseconds);

private:
    static constexpr double kNever = 1e300;
    struct Waiting {
        Routine::Handle resume;
        double due = 0;
        uint64_t frame = 0;
    };
    struct Timer {
        uint64_t id;
        ComponentId owner;
        std::string method;
        double due;
        float interval;
        bool repeat;
        bool cancelled = false;
    };
    bool OwnerGone(const Routine::Handle& h) const;
    void CountWait(Routine::Handle h, int delta);
    void Kill(Routine::Handle h);
    void Resume(Routine::Handle h);
    // Resumes the waits that are due, in the order they were parked. `earliest` is the soonest time
    // any of them is due (null for frame waits): while it lies ahead, the list is not even looked at.
    void RunList(std::vector<Waiting>& list, bool (*due)(const Waiting&, const Scheduler&), bool owned_waits,
                 double* earliest, double now);

    Scene& scene_;
    double time_ = 0, realtime_ = 0;
    uint64_t frame_ = 0;
    std::vector<Waiting> frame_waits_, second_waits_, real_waits_;
    double second_earliest_ = kNever, real_earliest_ = kNever;
    std::vector<Waiting> ready_;  // RunList's, kept to reuse its storage
    std::vector<Timer> timers_;
    uint64_t next_timer_ = 0;
};

}  // namespace engine
