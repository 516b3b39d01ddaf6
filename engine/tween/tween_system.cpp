#include "engine/tween/tween_system.h"

#include <algorithm>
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

float Duration(float seconds) {
    return seconds > 0 ? seconds : 0;
}  // also turns NaN into 0

SpriteRenderer* RendererOf(ComponentId id) {
    Scene* scene = Scene::Current();
    Component* c = scene ? scene->Get(id) : nullptr;
    return c && !c->IsDestroyed() ? dynamic_cast<SpriteRenderer*>(c) : nullptr;
}

GameObject* ObjectOf(ObjectId id) {
    Scene* scene = Scene::Current();
    return scene && id ? scene->Get(id) : nullptr;
}

}  // namespace

TweenSystem* TweenSystem::Current() {
    World* world = World::Current();
    return world ? world->GetSystem<TweenSystem>() : nullptr;
}

TweenId TweenSystem::NewRecord(Kind kind, ObjectId object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Record& r = slots_[index];
    r.alive = true;
    r.kind = kind;
    r.object = object;
    const TweenId id = IdOf(index);
    running_.push_back(id);
    if (object) by_object_[object].push_back(id);
    return id;
}

TweenId TweenSystem::AddMove(ObjectId object, Vec3 target, float seconds, Ease ease) {
    if (!ObjectOf(object)) return {};
    const TweenId id = NewRecord(Kind::Move, object);
    Record& r = slots_[id.index];
    r.to_position = target;
    r.duration = Duration(seconds);
    r.ease = ease;
    return id;
}

TweenId TweenSystem::AddFade(ComponentId renderer, ObjectId object, Color target, float seconds, Ease ease) {
    if (!RendererOf(renderer)) return {};
    const TweenId id = NewRecord(Kind::Fade, object);
    Record& r = slots_[id.index];
    r.renderer = renderer;
    r.to_color = target;
    r.duration = Duration(seconds);
    r.ease = ease;
    return id;
}

TweenId TweenSystem::AddSequence(ObjectId owner) {
    if (owner && !ObjectOf(owner)) return {};
    return NewRecord(Kind::Sequence, owner);
}

bool TweenSystem::Valid(TweenId id) const {
    return id.index != 0 && id.index < slots_.size() && slots_[id.index].alive &&
           slots_[id.index].generation == id.generation;
}

bool TweenSystem::Append(TweenId sequence, TweenId tween) {
    if (!Valid(sequence) || !Valid(tween) || slots_[sequence.index].kind != Kind::Sequence) return false;
    // A step runs in one sequence only, and a sequence never runs inside itself.
    if (slots_[tween.index].parent != 0) return false;
    for (uint32_t s = sequence.index; s != 0; s = slots_[s].parent)
        if (s == tween.index) return false;
    slots_[tween.index].parent = sequence.index;
    slots_[sequence.index].steps.push_back({Step::Kind::Tween, tween, {}, 0});
    return true;
}

bool TweenSystem::AppendCallback(TweenId sequence, std::function<void()> callback) {
    if (!Valid(sequence) || slots_[sequence.index].kind != Kind::Sequence) return false;
    slots_[sequence.index].steps.push_back({Step::Kind::Callback, {}, std::move(callback), 0});
    return true;
}

bool TweenSystem::AppendInterval(TweenId sequence, float seconds) {
    if (!Valid(sequence) || slots_[sequence.index].kind != Kind::Sequence) return false;
    slots_[sequence.index].steps.push_back({Step::Kind::Interval, {}, {}, Duration(seconds)});
    return true;
}

bool TweenSystem::SetOnComplete(TweenId tween, std::function<void()> callback) {
    if (!Valid(tween)) return false;
    slots_[tween.index].on_complete = std::move(callback);
    return true;
}

bool TweenSystem::TargetAlive(const Record& r) const {
    switch (r.kind) {
        case Kind::Move:
            return ObjectOf(r.object) != nullptr;
        case Kind::Fade:
            return RendererOf(r.renderer) != nullptr;
        case Kind::Sequence:
            return !r.object || ObjectOf(r.object) != nullptr;
    }
    return false;
}

bool TweenSystem::IsActive(TweenId tween) const {
    return Valid(tween) && TargetAlive(slots_[tween.index]);
}

void TweenSystem::Kill(TweenId tween) {
    if (!Valid(tween)) return;
    // A step cannot stop on its own without breaking its sequence's timing: the whole sequence goes.
    uint32_t top = tween.index;
    while (slots_[top].parent != 0) top = slots_[top].parent;
    Free(top);
}

int TweenSystem::KillAll(ObjectId object) {
    auto it = by_object_.find(object);
    if (it == by_object_.end()) return 0;
    const std::vector<TweenId> ids = it->second;  // Free edits the list
    int killed = 0;
    for (TweenId id : ids) {
        if (!Valid(id)) continue;
        Kill(id);
        ++killed;
    }
    by_object_.erase(object);
    return killed;
}

bool TweenSystem::IsTweening(ObjectId object) const {
    auto it = by_object_.find(object);
    if (it == by_object_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [this](TweenId id) { return IsActive(id); });
}

size_t TweenSystem::RunningCount() const {
    return static_cast<size_t>(std::count_if(running_.begin(), running_.end(), [this](TweenId id) {
        return Valid(id) && slots_[id.index].parent == 0;
    }));
}

void TweenSystem::Free(uint32_t index) {
    Record& r = slots_[index];
    if (!r.alive) return;
    std::vector<Step> steps = std::move(r.steps);
    if (r.object) {
        if (auto it = by_object_.find(r.object); it != by_object_.end()) {
            std::erase(it->second, IdOf(index));
            if (it->second.empty()) by_object_.erase(it);
        }
    }
    const uint32_t generation = r.generation + 1;
    r = Record{};
    r.generation = generation;
    free_.push_back(index);
    for (const Step& s : steps)
        if (s.kind == Step::Kind::Tween && Valid(s.tween)) Free(s.tween.index);
}

void TweenSystem::Finish(uint32_t index) {
    std::function<void()> done = std::move(slots_[index].on_complete);
    Free(index);
    if (done) done();
}

TweenSystem::Status TweenSystem::Advance(uint32_t index, float dt, float& leftover) {
    const TweenId self = IdOf(index);
    Record& r = slots_[index];
    switch (r.kind) {
        case Kind::Move: {
            GameObject* o = ObjectOf(r.object);
            if (!o) return Status::Stopped;
            if (!r.started) {
                r.from_position = o->position();
                r.started = true;
            }
            r.elapsed += dt;
            if (r.elapsed >= r.duration - kEndTolerance) {
                o->SetPosition(r.to_position);
                leftover = std::max(0.0f, r.elapsed - r.duration);
                return Status::Finished;
            }
            o->SetPosition(Lerp(r.from_position, r.to_position, Evaluate(r.ease, r.elapsed / r.duration)));
            return Status::Running;
        }
        case Kind::Fade: {
            SpriteRenderer* sr = RendererOf(r.renderer);
            if (!sr) return Status::Stopped;
            if (!r.started) {
                r.from_color = sr->color;
                r.started = true;
            }
            r.elapsed += dt;
            if (r.elapsed >= r.duration - kEndTolerance) {
                sr->color = r.to_color;
                leftover = std::max(0.0f, r.elapsed - r.duration);
                return Status::Finished;
            }
            sr->color = Lerp(r.from_color, r.to_color, Evaluate(r.ease, r.elapsed / r.duration));
            return Status::Running;
        }
        case Kind::Sequence:
            break;
    }

    if (r.object && !ObjectOf(r.object)) return Status::Stopped;
    float remaining = dt;
    // Steps and callbacks may make or kill tweens, which moves slots_: look the record up afresh.
    for (;;) {
        if (!Valid(self)) return Status::Stopped;
        Record& seq = slots_[index];
        if (seq.step >= seq.steps.size()) {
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
                if (s != Status::Finished) return s;
                Finish(child.index);
                remaining = left;
            }
            if (Valid(self)) ++slots_[index].step;
        } else if (kind == Step::Kind::Callback) {
            std::function<void()> callback = seq.steps[seq.step].callback;
            ++seq.step;
            if (callback) callback();
        } else {
            seq.step_elapsed += remaining;
            const float seconds = seq.steps[seq.step].seconds;
            if (seq.step_elapsed < seconds - kEndTolerance) return Status::Running;
            remaining = std::max(0.0f, seq.step_elapsed - seconds);
            seq.step_elapsed = 0;
            ++seq.step;
        }
    }
}

void TweenSystem::Animate(World&, float dt) {
    pass_.clear();
    pass_.swap(running_);
    keep_.clear();
    keep_.reserve(pass_.size());
    Scene* scene = Scene::Current();
    for (TweenId id : pass_) {
        if (!Valid(id) || slots_[id.index].parent != 0) continue;  // gone, or now a step of a sequence
        // The common case, a move under way that does not end this frame, runs no callbacks and
        // so takes a short path.
        if (Record& r = slots_[id.index]; r.kind == Kind::Move && r.started && scene) {
            const float elapsed = r.elapsed + dt;
            if (elapsed < r.duration - kEndTolerance)
                if (GameObject* o = scene->Get(r.object)) {
                    r.elapsed = elapsed;
                    o->SetPosition(Lerp(r.from_position, r.to_position, Evaluate(r.ease, elapsed / r.duration)));
                    keep_.push_back(id);
                    continue;
                }
        }
        float leftover = 0;
        const Status s = Advance(id.index, dt, leftover);
        if (!Valid(id)) continue;  // killed by one of its own callbacks
        if (s == Status::Running)
            keep_.push_back(id);
        else if (s == Status::Finished)
            Finish(id.index);
        else
            Free(id.index);
    }
    // Tweens made by callbacks during this pass start with the next frame.
    keep_.insert(keep_.end(), running_.begin(), running_.end());
    running_.swap(keep_);
}

}  // namespace engine
