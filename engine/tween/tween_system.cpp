/*
 * Moves objects and fades sprite colours over time, alone or as steps of a sequence. A tween is
 * one slot in two parallel arrays, and freeing the slot raises its generation so that old ids stop
 * matching. The Add functions fill a slot and queue its id; Append gives a tween a parent, which
 * drives it from then on. Once a frame Animate walks the queue, and Advance, which calls itself
 * for the steps of sequences, returns the status that decides whether a tween is kept, finished or
 * freed. Callbacks may add or kill tweens during the pass, so ids are checked again after them.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/world.h"

namespace engine {
namespace {

// Frame times are summed in float; a tween that is a hair short of its end after its last frame has
// still reached it.
constexpr float kEndTolerance = 1e-5f;

// A negative length becomes 0 too. With a length of 0 the end test in Advance passes on the first
// frame, before the division by the duration.
float Duration(float seconds) {
    return seconds > 0 ? seconds : 0;
}  // also turns NaN into 0

// A renderer already marked destroyed counts as gone, even while the scene still returns it.
SpriteRenderer* RendererOf(const Scene& scene, ComponentId id) {
    Component* c = scene.Get(id);
    return c && !c->IsDestroyed() ? detail::As<SpriteRenderer>(c) : nullptr;
}

// The share of the way done; the linear curve needs no call.
float Share(Ease ease, float t) {
    return ease == Ease::Linear ? std::clamp(t, 0.0f, 1.0f) : Evaluate(ease, t);
}

}  // namespace

// The scene is kept by reference, so it has to outlive this system.
TweenSystem::TweenSystem(World& world) : scene_(world.scene()) {}

// Reuses the slot freed last before growing the arrays; such a slot already carries the generation
// Free gave it. Growing may move the records, so a Hot or Cold reference taken before this call
// must not be used after it.
TweenId TweenSystem::NewRecord(Kind kind, ObjectId object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(hot_.size());
        hot_.emplace_back();
        cold_.emplace_back();
    }
    Hot& h = hot_[index];
    h.alive = true;
    h.kind = kind;
    h.object = object;
    const TweenId id = IdOf(index);
    running_.push_back(id);
    if (object) Link(index);
    return id;
}

// Adds the slot at the tail of its object's list. The lists are indexed by object slot: object
// index 5 with a table of 2 entries grows the table to 6. Index 0 ends a list, which works because
// tween slot 0 is never handed out.
void TweenSystem::Link(uint32_t index) {
    const uint32_t slot = hot_[index].object.index;
    if (slot >= by_object_.size()) by_object_.resize(slot + 1);
    ObjectList& list = by_object_[slot];
    Cold& c = cold_[index];
    c.prev_of_object = list.last;
    c.next_of_object = 0;
    if (list.last)
        cold_[list.last].next_of_object = index;
    else
        list.first = index;
    list.last = index;
}

// Needs the record's object to find the list, so it has to run before Free resets the record.
void TweenSystem::Unlink(uint32_t index) {
    const ObjectId object = hot_[index].object;
    if (!object) return;
    ObjectList& list = by_object_[object.index];
    Cold& c = cold_[index];
    if (c.prev_of_object)
        cold_[c.prev_of_object].next_of_object = c.next_of_object;
    else
        list.first = c.next_of_object;
    if (c.next_of_object)
        cold_[c.next_of_object].prev_of_object = c.prev_of_object;
    else
        list.last = c.prev_of_object;
    c.prev_of_object = c.next_of_object = 0;
}

// Generations may be mixed in one list, so comparing the whole id skips tweens left over from an
// earlier object in the same slot.
uint32_t TweenSystem::NextOf(ObjectId object, uint32_t index) const {
    for (; index != 0; index = cold_[index].next_of_object)
        if (hot_[index].object == object) return index;
    return 0;
}

// Gives an empty id when the object is gone. The start position is not read here but in Advance,
// when the move first runs.
TweenId TweenSystem::AddMove(ObjectId object, Vec3 target, float seconds, Ease ease) {
    if (!scene_.Get(object)) return {};
    const TweenId id = NewRecord(Kind::Move, object);
    Hot& h = hot_[id.index];
    h.to_position = target;
    h.duration = Duration(seconds);
    h.ease = ease;
    return id;
}

TweenId TweenSystem::AddFade(ComponentId renderer, ObjectId object, Color target, float seconds, Ease ease) {
    if (!RendererOf(scene_, renderer)) return {};
    const TweenId id = NewRecord(Kind::Fade, object);
    Hot& h = hot_[id.index];
    Cold& c = cold_[id.index];
    c.renderer = renderer;
    c.to_color = target;
    h.duration = Duration(seconds);
    h.ease = ease;
    return id;
}

TweenId TweenSystem::AddSequence(ObjectId owner) {
    if (owner && !scene_.Get(owner)) return {};
    return NewRecord(Kind::Sequence, owner);
}

bool TweenSystem::Valid(TweenId id) const {
    return id.index != 0 && id.index < hot_.size() && hot_[id.index].alive &&
           hot_[id.index].generation == id.generation;
}

// The tween's id stays in running_ until the next Animate, which drops it because it now has a
// parent.
bool TweenSystem::Append(TweenId sequence, TweenId tween) {
    if (!Valid(sequence) || !Valid(tween) || hot_[sequence.index].kind != Kind::Sequence) return false;
    // A step runs in one sequence only, and a sequence never runs inside itself.
    if (hot_[tween.index].parent != 0) return false;
    // Walks up from the sequence through its parents. If A holds B, appending A to B visits B,
    // then A, and is refused; otherwise Advance and Free would recurse without end.
    for (uint32_t s = sequence.index; s != 0; s = hot_[s].parent)
        if (s == tween.index) return false;
    hot_[tween.index].parent = sequence.index;
    cold_[sequence.index].steps.push_back({Step::Kind::Tween, tween, {}, 0});
    return true;
}

bool TweenSystem::AppendCallback(TweenId sequence, std::function<void()> callback) {
    if (!Valid(sequence) || hot_[sequence.index].kind != Kind::Sequence) return false;
    cold_[sequence.index].steps.push_back({Step::Kind::Callback, {}, std::move(callback), 0});
    return true;
}

bool TweenSystem::AppendInterval(TweenId sequence, float seconds) {
    if (!Valid(sequence) || hot_[sequence.index].kind != Kind::Sequence) return false;
    cold_[sequence.index].steps.push_back({Step::Kind::Interval, {}, {}, Duration(seconds)});
    return true;
}

// Replaces a callback set earlier. It also works on a step, whose callback runs when the sequence
// finishes that step.
bool TweenSystem::SetOnComplete(TweenId tween, std::function<void()> callback) {
    if (!Valid(tween)) return false;
    cold_[tween.index].on_complete = std::move(callback);
    return true;
}

bool TweenSystem::TargetAlive(uint32_t index) const {
    const Hot& h = hot_[index];
    switch (h.kind) {
        case Kind::Move:
            return scene_.Get(h.object) != nullptr;
        case Kind::Fade:
            return RendererOf(scene_, cold_[index].renderer) != nullptr;
        case Kind::Sequence:
            return !h.object || scene_.Get(h.object) != nullptr;
    }
    return false;
}

bool TweenSystem::IsActive(TweenId tween) const {
    return Valid(tween) && TargetAlive(tween.index);
}

// Completion callbacks do not run here, since Free discards them. An id that is no longer valid is
// ignored.
void TweenSystem::Kill(TweenId tween) {
    if (!Valid(tween)) return;
    // A step cannot stop on its own without breaking its sequence's timing: the whole sequence goes.
    uint32_t top = tween.index;
    while (hot_[top].parent != 0) top = hot_[top].parent;
    Free(top);
}

int TweenSystem::KillAll(ObjectId object) {
    if (!object || object.index >= by_object_.size()) return 0;
    // Each kill takes the whole top-level tween of the first one left, and that one with it.
    int killed = 0;
    // Starts from the head again after each kill, because one kill can unlink several tweens of
    // this object. The loop ends because the tween found is always among those freed.
    while (const uint32_t index = NextOf(object, by_object_[object.index].first)) {
        Kill(IdOf(index));
        ++killed;
    }
    return killed;
}

// A listed tween may have lost its target, such as a fade whose renderer was destroyed while the
// object remains, so each is tested before it counts.
bool TweenSystem::IsTweening(ObjectId object) const {
    if (!object || object.index >= by_object_.size()) return false;
    for (uint32_t i = NextOf(object, by_object_[object.index].first); i != 0;
         i = NextOf(object, cold_[i].next_of_object))
        if (TargetAlive(i)) return true;
    return false;
}

size_t TweenSystem::RunningCount() const {
    // The list can still hold ids that were killed or appended to a sequence since the last pass;
    // both are left out.
    return static_cast<size_t>(std::count_if(running_.begin(), running_.end(), [this](TweenId id) {
        return Valid(id) && hot_[id.index].parent == 0;
    }));
}

// Unlinks first, then resets the record, then frees the steps. Steps that have already finished
// fail the Valid test and are skipped, so a slot since reused by another tween is not touched.
void TweenSystem::Free(uint32_t index) {
    if (!hot_[index].alive) return;
    Unlink(index);
    Cold& c = cold_[index];
    std::vector<Step> steps = std::move(c.steps);
    c.steps.clear();
    c.renderer = {};
    c.from_color = c.to_color = Color{};
    c.step = 0;
    c.step_elapsed = 0;
    c.on_complete = nullptr;
    // The new generation survives the reset and makes every id handed out for the old tween
    // invalid.
    const uint32_t generation = hot_[index].generation + 1;
    hot_[index] = Hot{};
    hot_[index].generation = generation;
    free_.push_back(index);
    for (const Step& s : steps)
        if (s.kind == Step::Kind::Tween && Valid(s.tween)) Free(s.tween.index);
    // Clearing destroys the callbacks but keeps the capacity. Destroying what they captured can
    // run other code, so the next test makes sure the slot is still free before giving the storage
    // back.
    steps.clear();
    // The slot's next sequence reuses the storage.
    if (!hot_[index].alive && cold_[index].steps.capacity() == 0) cold_[index].steps = std::move(steps);
}

void TweenSystem::Finish(uint32_t index) {
    // The callback is taken out before Free clears it and runs after, so it sees this tween as
    // inactive and may make new tweens, even in this slot.
    std::function<void()> done = std::move(cold_[index].on_complete);
    Free(index);
    if (done) done();
}

TweenSystem::Status TweenSystem::Advance(uint32_t index, float dt, float& leftover) {
    const TweenId self = IdOf(index);
    switch (hot_[index].kind) {
        case Kind::Move: {
            Hot& h = hot_[index];
            GameObject* o = scene_.Get(h.object);
            if (!o) return Status::Stopped;
            if (!h.started) {
                // The start is read on the first advance, so a move later in a sequence sets off
                // from where the earlier steps left the object.
                h.from_position = o->position();
                h.started = true;
            }
            h.elapsed += dt;
            if (h.elapsed >= h.duration - kEndTolerance) {
                o->SetPosition(h.to_position);
                // With 0.18 s elapsed, a frame of 0.05 s and a duration of 0.2 s, the end is
                // passed by 0.03 s, which a sequence gives to its next step.
                leftover = std::max(0.0f, h.elapsed - h.duration);
                return Status::Finished;
            }
            o->SetPosition(Lerp(h.from_position, h.to_position, Share(h.ease, h.elapsed / h.duration)));
            return Status::Running;
        }
        case Kind::Fade: {
            Hot& h = hot_[index];
            Cold& c = cold_[index];
            SpriteRenderer* sr = RendererOf(scene_, c.renderer);
            if (!sr) return Status::Stopped;
            if (!h.started) {
                c.from_color = sr->color;
                h.started = true;
            }
            h.elapsed += dt;
            if (h.elapsed >= h.duration - kEndTolerance) {
                sr->color = c.to_color;
                leftover = std::max(0.0f, h.elapsed - h.duration);
                return Status::Finished;
            }
            sr->color = Lerp(c.from_color, c.to_color, Share(h.ease, h.elapsed / h.duration));
            return Status::Running;
        }
        case Kind::Sequence:
            break;
    }

    if (hot_[index].object && !scene_.Get(hot_[index].object)) return Status::Stopped;
    // One frame can cover several steps. For a 0.2 s move, a callback and a 0.1 s interval, a
    // first frame of 0.25 s ends the move, runs the callback and puts 0.05 s into the interval.
    float remaining = dt;
    // Steps and callbacks may make or kill tweens, which moves the records: look them up afresh.
    for (;;) {
        if (!Valid(self)) return Status::Stopped;
        Cold& seq = cold_[index];
        if (seq.step >= seq.steps.size()) {
            // An empty sequence also ends here, on its first frame, with all of dt left over.
            leftover = remaining;
            return Status::Finished;
        }
        const Step::Kind kind = seq.steps[seq.step].kind;
        if (kind == Step::Kind::Tween) {
            const TweenId child = seq.steps[seq.step].tween;
            if (Valid(child)) {
                float left = 0;
                const Status s = Advance(child.index, remaining, left);
                if (!Valid(self)) return Status::Stopped;
                if (s == Status::Running) hot_[index].child = child.index;  // for Animate's short path
                // Stopped is passed up as well, so a step that lost its target ends the whole
                // sequence without running later callbacks.
                if (s != Status::Finished) return s;
                // The step's completion callback may kill this sequence, hence the check before
                // the step counter is touched.
                Finish(child.index);
                remaining = left;
            }
            if (Valid(self)) {
                ++cold_[index].step;
                hot_[index].child = 0;
            }
        } else if (kind == Step::Kind::Callback) {
            // A step runs once: its callback is taken, not copied.
            std::function<void()> callback = std::move(seq.steps[seq.step].callback);
            // Advances before the call, because the callback may append steps or kill the
            // sequence, after which seq may no longer refer to valid data.
            ++seq.step;
            if (callback) callback();
        } else {
            // With 0.08 s already waited in a 0.1 s interval and 0.05 s remaining, the sum is 0.13
            // s and 0.03 s goes on to the next step.
            seq.step_elapsed += remaining;
            const float seconds = seq.steps[seq.step].seconds;
            if (seq.step_elapsed < seconds - kEndTolerance) return Status::Running;
            remaining = std::max(0.0f, seq.step_elapsed - seconds);
            seq.step_elapsed = 0;
            ++seq.step;
        }
    }
}

// Taken thousands of times a frame: inlined into Animate, the call would cost as much as the move.
[[gnu::always_inline]] inline bool TweenSystem::MoveOn(Scene& scene, uint32_t index, float dt) {
    Hot& h = hot_[index];
    if (h.kind != Kind::Move || !h.started) return false;
    const float elapsed = h.elapsed + dt;
    if (elapsed >= h.duration - kEndTolerance) return false;
    GameObject* o = scene.Get(h.object);
    if (!o) return false;
    // Stored only once nothing can fail: after a false return Advance adds the same dt itself, and
    // the time would otherwise count twice.
    h.elapsed = elapsed;
    o->SetPosition(Lerp(h.from_position, h.to_position, Share(h.ease, elapsed / h.duration)));
    return true;
}

bool TweenSystem::RunningStepIs(uint32_t sequence, uint32_t slot) const {
    const Cold& seq = cold_[sequence];
    return seq.step < seq.steps.size() && seq.steps[seq.step].kind == Step::Kind::Tween &&
           seq.steps[seq.step].tween.index == slot;
}

void TweenSystem::Animate(World&, float dt) {
    pass_.clear();
    // Leaves running_ empty, so tweens made by callbacks collect there without disturbing the loop
    // over pass_.
    pass_.swap(running_);
    // Kept tweens are written in place: at most every one of the pass stays.
    keep_.resize(pass_.size());
    TweenId* kept = keep_.data();
    size_t kept_count = 0;
    Scene& scene = scene_;
    for (TweenId id : pass_) {
        if (!Valid(id) || hot_[id.index].parent != 0) continue;  // gone, or now a step of a sequence
        // The common cases, a move under way that does not end this frame, alone or as the running
        // step of a sequence whose owner is still there, run no callbacks and so take a short path.
        const Hot& h = hot_[id.index];
        if (h.kind == Kind::Move) {
            if (MoveOn(scene, id.index, dt)) {
                kept[kept_count++] = id;
                continue;
            }
        } else if (h.kind == Kind::Sequence && h.child != 0) {
            assert(RunningStepIs(id.index, h.child) && "a sequence's remembered move is not its running step");
            // The remembered child is a bare slot with no generation, so its parent and alive flag
            // are compared before use. A nested sequence fails MoveOn's kind test and goes to
            // Advance.
            const Hot& step = hot_[h.child];
            // A sequence that moves its own owner: the move finds that object, or falls through.
            if (step.parent == id.index && step.alive &&
                (!h.object || h.object == step.object || scene.Get(h.object)) && MoveOn(scene, h.child, dt)) {
                kept[kept_count++] = id;
                continue;
            }
        }
        float leftover = 0;
        const Status s = Advance(id.index, dt, leftover);
        if (!Valid(id)) continue;  // killed by one of its own callbacks
        if (s == Status::Running)
            kept[kept_count++] = id;
        else if (s == Status::Finished)
            Finish(id.index);
        else
            Free(id.index);
    }
    // Drops the unused tail, so the survivors come first and the new tweens follow in the order
    // they were made.
    keep_.resize(kept_count);
    // Tweens made by callbacks during this pass start with the next frame.
    keep_.insert(keep_.end(), running_.begin(), running_.end());
    running_.swap(keep_);
}

}  // namespace engine
