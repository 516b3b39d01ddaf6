#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {
// Frame boundaries fall on sums of frame times; a hair short of one still counts as reaching it.
constexpr double kFrameTolerance = 1e-6;

// The float at or below `t`. Rounding to the nearest float is off by less than 2^-24 of the value,
// so moving the value down by 2^-22 of itself first lands below it.
float FloatAtOrBelow(double t) {
    constexpr float kMax = std::numeric_limits<float>::max();
    if (t >= kMax) return t == HUGE_VAL ? HUGE_VALF : kMax;
    if (!(t > -kMax / 2)) return -HUGE_VALF;  // and not a number
    constexpr double kDown = 1.0 / (1 << 22);
    return static_cast<float>(t - std::abs(t) * kDown - 1e-30);
}

// floor(x) for the frame counts a state reaches, without a call out. Time and speed come from content and
// callers: a count beyond 2^62 (or not a number) stays where a long long holds it, never below 0.
long long FloorOf(double x) {
    constexpr double kMaxCount = 4611686018427387904.0;  // 2^62
    if (!(x > 0)) return 0;
    if (x >= kMaxCount) return static_cast<long long>(kMaxCount);
    auto r = static_cast<long long>(x);
    return static_cast<double>(r) > x ? r - 1 : r;
}
}  // namespace

const std::string& Animator::currentState() const {
    static const std::string none;
    return state_name_ ? *state_name_ : none;
}

const AnimationController* Animator::Table() const {
    if (!table_read_ || !SameText(table_name_, controller)) {
        state_ = nullptr;  // it points into the table being let go
        frame_due_ = -HUGE_VALF;
        table_ = controller.empty() ? nullptr : AnimationController::Load(controller);
        table_name_ = controller;
        table_read_ = true;
    }
    return table_.get();
}

SpriteRenderer* Animator::Renderer() {
    // The object's first renderer stays first while it lives: components are only ever added after it.
    // The check reads the renderer alone, never the object.
    if (auto* sr = static_cast<SpriteRenderer*>(scene().Get(renderer_)); sr && sr->object() == object())
        return sr;
    SpriteRenderer* sr = gameObject().GetComponent<SpriteRenderer>();
    renderer_ = sr ? sr->id() : ComponentId{};
    return sr;
}

bool Animator::HasState(std::string_view state, int layer) const {
    const AnimationController* t = Table();
    return t && layer >= 0 && static_cast<size_t>(layer) < t->layers.size() && t->layers[layer].Find(state);
}

void Animator::Play(std::string_view state, bool force) {
    const AnimationController* t = Table();
    if (!t) return;
    const AnimationState* s = t->layers.front().Find(state);
    if (!s) {
        t->WarnMissingState(state);
        return;
    }
    if (s == state_ && !force) return;
    state_ = s;
    state_name_ = std::shared_ptr<const std::string>(table_, &s->name);
    time_ = 0;
    played_ = -1;
    frame_ = -1;
    ShowFrame();
    PlanNextFrame();
}

void Animator::Step(float dt) {
    if (!table_read_ || !SameText(table_name_, controller)) Table();  // rereads, and lets go of the state
    if (state_) {  // a state lies inside the table, so there is one: the step reads no more of it
        time_ += static_cast<double>(dt) * std::max(0.0f, speed);
        ShowFrame();
        PlanNextFrame();
        return;
    }
    const AnimationController* t = table_.get();
    if (!t || t->layers.front().default_state.empty()) return;
    Play(t->layers.front().default_state, true);  // the first frame shows now; time runs from the next
}

float Animator::normalizedTime() const {
    if (!state_ || state_->Length() <= 0) return 0;
    const double t = time_ / state_->Length();
    return static_cast<float>(state_->loop ? t : std::min(t, 1.0));
}

void Animator::PlanNextFrame() {
    // Whatever a frame's events did, this is the state and frame now shown. Time only grows, so the
    // frame stays until floor(time * fps + tolerance) passes `played_`; the mark is set a hair early,
    // so that rounding never lets a step skip a frame it would have shown.
    const AnimationState* s = state_;
    if (!s) {
        frame_due_ = -HUGE_VALF;
        return;
    }
    const auto count = static_cast<long long>(s->frames.size());
    if (count == 0 || (!s->loop && played_ >= count - 1)) {
        frame_due_ = HUGE_VALF;  // nothing more to show
        return;
    }
    if (!(s->fps > 0)) {
        frame_due_ = played_ == 0 ? HUGE_VALF : -HUGE_VALF;
        return;
    }
    const double due = (static_cast<double>(played_ + 1) - kFrameTolerance) / static_cast<double>(s->fps);
    frame_due_ = FloatAtOrBelow(due - std::abs(due) * 1e-9 - 1e-12);  // a hair early, then a float
}

bool Animator::ShowsNoNewFrameAt(double t) const {
    const AnimationState* s = state_;
    if (!s) return false;  // without a state the due frame is minus infinity: no step is quick
    const auto count = static_cast<long long>(s->frames.size());
    if (count == 0) return true;
    long long reached = s->fps > 0 ? FloorOf(t * s->fps + kFrameTolerance) : 0;
    if (!s->loop) reached = std::min(reached, count - 1);
    return reached == played_;
}

void Animator::ShowFrame() {
    const AnimationState* s = state_;
    const auto count = static_cast<long long>(s->frames.size());
    if (count == 0) return;
    long long reached = s->fps > 0 ? FloorOf(time_ * s->fps + kFrameTolerance) : 0;
    if (!s->loop) reached = std::min(reached, count - 1);
    if (reached == played_) return;
    const long long first_new = std::max(played_ + 1, reached - count + 1);  // one lap at most
    played_ = reached;
    frame_ = static_cast<int>(reached % count);
    if (SpriteRenderer* sr = Renderer()) {
        const uint32_t generation = AssetCatalog::Generation();
        const SpriteAsset* asset = nullptr;
        if (s->FrameAsset(frame_, generation, asset))
            sr->SetSprite(s->frames[frame_], asset, generation);
        else
            sr->sprite = s->frames[frame_];
    }

    if (s->events.empty() || in_event_) return;
    in_event_ = true;
    const std::shared_ptr<const AnimationController> keep = table_;  // a handler may switch tables
    for (long long f = first_new; f <= reached; ++f) {
        const int index = static_cast<int>(f % count);
        for (const AnimationEvent& e : s->events) {
            if (e.frame != index) continue;
            // Every component of the object that knows the method hears it.
            const std::vector<ComponentId> ids(gameObject().components().begin(), gameObject().components().end());
            for (ComponentId id : ids)
                if (Component* c = gameObject().scene().Get(id); c && !c->IsDestroyed())
                    c->CallMethod(e.method);
            if (state_ != s || played_ != reached) break;  // the handler played another state
        }
        if (state_ != s || played_ != reached) break;
    }
    in_event_ = false;
}

}  // namespace engine
