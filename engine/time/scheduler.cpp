/*
 * Parks suspended coroutines in three lists, by frame, game time or real time, resumes them once
 * due, and calls component methods by name on timers. Start gives a coroutine its owner, scheduler
 * and root and runs it; a wait inside it comes back through a Park method, and RunList later takes
 * the due entries out and resumes them. AdvanceFrame has to move the clocks before a frame's
 * phases run. Cancelling only sets a flag, on a routine's root or on a timer, which a later phase
 * acts on. The Component methods at the end forward to the scheduler of the component's world and
 * do nothing without one.
 */
#include "engine/time/scheduler.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/system/log.h"
#include "engine/time/world.h"

namespace engine {

Scheduler::Scheduler(Scene& scene) : scene_(scene) {}

// Frees the routines still parked without resuming them. An entry may be a nested routine, so
// destruction starts from the root of its chain.
Scheduler::~Scheduler() {
    for (auto* list : {&frame_waits_, &second_waits_, &real_waits_})
        for (Waiting& w : *list) w.resume.promise().root.destroy();
}

// --- the coroutine plumbing ---

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    // Returning the handle transfers control directly, so a long chain of finishing routines does
    // not pile up resume() calls on the stack.
    if (h.promise().continuation) return h.promise().continuation;  // the awaiting routine goes on
    // A finished outermost routine frees itself; nothing else holds it.
    h.destroy();
    // The frame is gone by now, and this awaiter with it, so neither may be touched; the no-op
    // handle gives control back to whoever called resume().
    return std::noop_coroutine();
}

// Logs the exception and swallows it: the routine then ends as if it had returned, and a routine
// awaiting it goes on without learning of the failure.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed");
    }
}

void NextFrame::await_suspend(Routine::Handle h) const { h.promise().scheduler->ParkFrame(h); }
void WaitSeconds::await_suspend(Routine::Handle h) const { h.promise().scheduler->ParkSeconds(h, seconds); }
void WaitRealMs::await_suspend(Routine::Handle h) const { h.promise().scheduler->ParkReal(h, milliseconds); }

// Keeps the owner's number of frame and second waits, which StopAll reads to skip its scan. A
// delta of -1 is cast to 4294967295, which in 32-bit arithmetic wraps round to a subtraction.
void Scheduler::CountWait(Routine::Handle h, int delta) {
    if (Component* c = scene_.Get(h.promise().owner)) c->waiting_routines_ += static_cast<uint32_t>(delta);
}

// The entry is stamped with the current frame and is due only once frame_ is higher: parked in
// frame 7, it resumes in frame 8, even if the routine phase of frame 7 is still to come.
void Scheduler::ParkFrame(Routine::Handle h) {
    CountWait(h, +1);
    frame_waits_.push_back({h, 0, frame_});
}
void Scheduler::ParkSeconds(Routine::Handle h, double seconds) {
    CountWait(h, +1);
    const double due = time_ + seconds;
    second_waits_.push_back({h, due, frame_});
    if (!(due >= second_earliest_)) second_earliest_ = due;  // NaN too: look at the list next time
}
// Does not call CountWait, to match the owned_waits = false of RunRealTimePhase; counting on one
// side only would unbalance the owner's number.
void Scheduler::ParkReal(Routine::Handle h, double ms) {
    const double due = realtime_ + ms / 1000.0;
    real_waits_.push_back({h, due, frame_});
    if (!(due >= real_earliest_)) real_earliest_ = due;
}

void Scheduler::Start(Routine routine, ComponentId owner) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    // The promise has to be filled in before resume(), because the first wait reads its scheduler
    // and owner.
    h.promise().owner = owner;
    h.promise().scheduler = this;
    h.promise().root = h;
    // The routine may run to its end here and free its own frame, so h must not be used after this
    // call.
    h.resume();
}

// A routine without an owner can only be stopped through the cancelled flag on its root.
bool Scheduler::OwnerGone(const Routine::Handle& h) const {
    const Routine::promise_type& p = h.promise();
    if (p.root.promise().cancelled) return true;
    if (!p.owner) return false;
    const Component* c = scene_.Get(p.owner);
    return c == nullptr || c->IsDestroyed();
}

void Scheduler::Kill(Routine::Handle h) { h.promise().root.destroy(); }

// Marks the routines and leaves them parked: each still counts as waiting until its wait falls
// due, when RunList destroys it instead of resuming it.
void Scheduler::StopAll(ComponentId owner) {
    const Component* c = scene_.Get(owner);
    if (!c || c->waiting_routines_ == 0) return;  // the common case costs no scan
    // Real-time waits are left alone: their continuation runs whatever became of the owner.
    for (auto* list : {&frame_waits_, &second_waits_})
        for (Waiting& w : *list)
            if (w.resume.promise().owner == owner) w.resume.promise().root.promise().cancelled = true;
}

// Splits the list into due and not yet due before it resumes anything, because a resumed routine
// may push onto the same list. The 1e-9 matches the tolerance of the due tests, so rounding in the
// clock sums does not hold a wait back for another frame.
void Scheduler::RunList(std::vector<Waiting>& list, bool (*due)(const Waiting&, const Scheduler&),
                        bool owned_waits, double* earliest, double now) {
    if (list.empty() || (earliest && *earliest > now + 1e-9)) return;
    // Resumed routines may park again; they land in the lists anew and wait for a later pass.
    ready_.clear();
    double next = kNever;
    size_t kept = 0;
    for (Waiting& w : list) {
        if (due(w, *this)) {
            ready_.push_back(w);
        } else {
            if (!(w.due >= next)) next = w.due;
            // Compacts in place and keeps the parking order; kept never passes the entry being
            // read.
            list[kept++] = w;
        }
    }
    list.resize(kept);
    // Written before the first resume, so that a routine parking again during this pass can still
    // lower it.
    if (earliest) *earliest = next;
    // Walk a list of our own, so that nothing a routine does can disturb it.
    std::vector<Waiting> ready = std::move(ready_);
    for (Waiting& w : ready) {
        // Undoes the +1 of the Park call, and has to come before Kill or resume(), either of which
        // may free the promise it reads.
        if (owned_waits) CountWait(w.resume, -1);
        const bool cancelled = w.resume.promise().root.promise().cancelled;
        // Asked just before each resume, so an owner destroyed by a routine earlier in this pass
        // is noticed.
        if (cancelled || (owned_waits && OwnerGone(w.resume))) {
            Kill(w.resume);
            continue;
        }
        w.resume.resume();
    }
    ready.clear();
    ready_ = std::move(ready);  // give the storage back for the next pass
}

void Scheduler::RunRoutinePhase() {
    const auto frame_due = [](const Waiting& w, const Scheduler& s) { return w.frame < s.frame_; };
    const auto second_due = [](const Waiting& w, const Scheduler& s) { return w.due <= s.time_ + 1e-9; };
    // Frame waits go first; one that resumes here and then waits zero seconds is picked up again
    // by the second-wait pass below.
    RunList(frame_waits_, frame_due, true, nullptr, time_);
    RunList(second_waits_, second_due, true, &second_earliest_, time_);

    // Timers, in the order they are due. A timer whose owner is gone is dropped.
    for (size_t i = 0; i < timers_.size(); ++i) {
        int calls = 0;
        // Lets a timer catch up on a long frame: with interval 0.0625, due at 1.0 and time_ at
        // 1.2, it is called four times and is next due at 1.25. The limit of 1000 calls keeps a
        // tiny interval from holding up the frame.
        while (!timers_[i].cancelled && timers_[i].due <= time_ + 1e-9 && calls++ < 1000) {
            Component* c = scene_.Get(timers_[i].owner);
            if (!c || c->IsDestroyed()) {
                timers_[i].cancelled = true;
                break;
            }
            // The id and name are copied because the called method may add timers, which can
            // reallocate timers_ and move its strings.
            const uint64_t id = timers_[i].id;
            const std::string method = timers_[i].method;
            if (timers_[i].repeat && timers_[i].interval > 0) {
                // Counts from the previous due time, not from time_, so lateness does not add up
                // over repeats.
                timers_[i].due += timers_[i].interval;
            } else if (timers_[i].repeat) {
                timers_[i].due = time_ + 1e-6;  // zero interval: once a frame
            } else {
                // Set before the call, so a one-shot timer no longer shows in PendingTimers while
                // its own method runs.
                timers_[i].cancelled = true;
            }
            if (!c->CallMethod(method)) {
                Log::Error("no method '" + method + "' to call on a timer");
                timers_[i].cancelled = true;
            }
            // The call may have added or cancelled timers; find ours again.
            auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
            if (it == timers_.end()) break;
            i = static_cast<size_t>(it - timers_.begin());
        }
    }
    // Cancelled timers are erased only after the walk, which keeps the indices above valid.
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

void Scheduler::RunRealTimePhase() {
    const auto real_due = [](const Waiting& w, const Scheduler& s) { return w.due <= s.realtime_ + 1e-9; };
    RunList(real_waits_, real_due, false, &real_earliest_, realtime_);
}

// Game time adds up from steps while real time is set outright, so the two drift apart whenever
// the caller shortens game_dt.
void Scheduler::AdvanceFrame(double game_dt, double real_now) {
    ++frame_;
    time_ += game_dt;
    realtime_ = real_now;
}

void Scheduler::InvokeRepeating(ComponentId owner, std::string method, float delay, float interval) {
    timers_.push_back({++next_timer_, owner, std::move(method), time_ + delay, interval, true});
}

void Scheduler::Invoke(ComponentId owner, std::string method, float delay) {
    timers_.push_back({++next_timer_, owner, std::move(method), time_ + delay, 0, false});
}

// Only marks the timers, since a timer's own method may call this while RunRoutinePhase is walking
// the vector.
void Scheduler::CancelInvoke(ComponentId owner) {
    for (Timer& t : timers_)
        if (t.owner == owner) t.cancelled = true;
}

size_t Scheduler::TimerCount() const {
    size_t n = 0;
    for (const Timer& t : timers_) n += !t.cancelled;
    return n;
}

size_t Scheduler::PendingTimers(ComponentId owner) const {
    return std::count_if(timers_.begin(), timers_.end(),
                         [owner](const Timer& t) { return t.owner == owner && !t.cancelled; });
}

// --- Component's routine and timer entry points ---

// A component's routines and timers live in its own world's scheduler; a scene no world steps runs none.
namespace {
Scheduler* SchedulerOf(const Scene* scene) {
    World* w = scene ? scene->world() : nullptr;
    return w ? &w->scheduler() : nullptr;
}
}  // namespace

void Component::StartRoutine(Routine routine) {
    if (Scheduler* s = SchedulerOf(scene_)) s->Start(std::move(routine), id_);
}
// The null owner lets the task go on after this component is destroyed.
void Component::StartTask(Routine routine) {
    if (Scheduler* s = SchedulerOf(scene_)) s->Start(std::move(routine), ComponentId{});
}
void Component::StopAllRoutines() {
    if (Scheduler* s = SchedulerOf(scene_)) s->StopAll(id_);
}
// The name is copied into a string because the timer outlives the caller's text.
void Component::InvokeRepeating(std::string_view method, float delay, float interval) {
    if (Scheduler* s = SchedulerOf(scene_)) s->InvokeRepeating(id_, std::string(method), delay, interval);
}
void Component::Invoke(std::string_view method, float delay) {
    if (Scheduler* s = SchedulerOf(scene_)) s->Invoke(id_, std::string(method), delay);
}
void Component::CancelInvoke() {
    if (Scheduler* s = SchedulerOf(scene_)) s->CancelInvoke(id_);
}

void detail::StartMethodRoutine(Component& owner, Routine routine) { owner.StartRoutine(std::move(routine)); }

}  // namespace engine
