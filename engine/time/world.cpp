#include "engine/time/world.h"

#include <algorithm>
#include <cassert>

#include "engine/system/content.h"
#include "engine/system/preferences.h"
#include "engine/system/main_thread.h"

namespace engine {

World::World(Backend& backend) : backend_(backend) {
    scene_ = std::make_unique<Scene>(this);
    scheduler_ = std::make_unique<Scheduler>(*scene_);
    // Both marks take the same reading, so real time starts at zero and the first Step measures
    // from construction.
    start_real_ = last_real_ = backend_.Now();
}

World::~World() {
    scheduler_.reset();  // routines first: their frames may hold handles into the scene
    // Components are destroyed while the systems still exist, so their teardown can still reach
    // them.
    scene_->DestroyAll();
    // Forget answers both before and after: a system's destructor may ask for another system.
    ForgetSystemAnswers();
    systems_.clear();
    ForgetSystemAnswers();
    // The scene object goes last, so a system's destructor can still use scene().
    scene_.reset();
}

// Rebuilds both lists from systems_. The stable sort leaves systems of equal order as they were
// added. Orders are read only here, so a system that changes its answer later keeps its place
// until another system is added.
void World::SortSystems() {
    pointer_order_.clear();
    for (auto& s : systems_) pointer_order_.push_back(s.get());
    draw_order_ = pointer_order_;
    std::stable_sort(pointer_order_.begin(), pointer_order_.end(),
                     [](System* a, System* b) { return a->PointerOrder() < b->PointerOrder(); });
    std::stable_sort(draw_order_.begin(), draw_order_.end(),
                     [](System* a, System* b) { return a->DrawOrder() < b->DrawOrder(); });
}
AudioDevice& World::audio() { return backend_.Audio(); }

PointerEvent World::MakePointerEvent(Vec2 position, int button) {
    PointerEvent e;
    e.screen = position;
    e.delta = position - last_pointer_;
    e.button = button;
    return e;  // systems fill in the world position through their camera
}

void World::RoutePointer(PointerPhase phase, Vec2 position, int button) {
    // The event has to be built before last_pointer_ moves, or its delta would be zero.
    PointerInput in{phase, MakePointerEvent(position, button)};
    last_pointer_ = position;
    for (System* s : pointer_order_)
        if (s->HandlePointer(*this, in)) break;
}

void World::HandleEvent(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            // Input is updated before routing, in this case and the next two, so a system handling
            // the event already sees the new state.
            input_.PointerPressed(e.button, e.position);
            RoutePointer(PointerPhase::Down, e.position, e.button);
            break;
        case InputEvent::Kind::PointerUp:
            input_.PointerReleased(e.button, e.position);
            RoutePointer(PointerPhase::Up, e.position, e.button);
            break;
        case InputEvent::Kind::PointerMove:
            input_.PointerMoved(e.position);
            RoutePointer(PointerPhase::Move, e.position, e.button);
            break;
        case InputEvent::Kind::KeyDown: input_.KeyPressed(e.key); break;
        case InputEvent::Kind::KeyUp: input_.KeyReleased(e.key); break;
        case InputEvent::Kind::FocusLost:
            // The flag makes a repeated focus event harmless: components hear only real changes,
            // and a Quit after FocusLost does not tell them twice.
            if (has_focus_) {
                has_focus_ = false;
                scene_->BroadcastFocus(false);
                Preferences::Save();  // only writes when something changed
            }
            break;
        case InputEvent::Kind::FocusGained:
            if (!has_focus_) {
                has_focus_ = true;
                scene_->BroadcastFocus(true);
            }
            break;
        case InputEvent::Kind::Quit:
            // Closing is losing focus first, so that the game can save.
            if (has_focus_) {
                has_focus_ = false;
                scene_->BroadcastFocus(false);
            }
            Preferences::Save();
            // Only raises a flag; the current Step still runs to its end.
            quit_requested_ = true;
            break;
    }
}

void World::Step() {
    if (held_) {
        HoldFrame();
        return;
    }
    const double now = backend_.Now();
    const double real_dt = std::max(0.0, now - last_real_);
    last_real_ = now;
    delta_time_ = std::min(real_dt, kMaxDeltaTime);
    scheduler_->AdvanceFrame(delta_time_, now - start_real_);

    // 1-2. input
    input_.BeginFrame();
    events_.clear();
    backend_.PollEvents(events_);
    for (const InputEvent& e : events_) HandleEvent(e);
    if (input_.held(0))
        for (System* s : pointer_order_) s->PointerHeld(*this, MakePointerEvent(input_.pointer(), 0));

    // 3-5. fixed steps
    scene_->RunPendingStarts();
    accumulator_ += delta_time_;
    fixed_steps_last_frame_ = 0;
    in_fixed_step_ = true;
    while (accumulator_ >= kFixedStep - 1e-9 && fixed_steps_last_frame_ < kMaxFixedSteps) {
        scene_->RunFixedUpdate();
        for (auto& s : systems_) s->AfterFixedStep(*this);
        accumulator_ -= kFixedStep;
        ++fixed_steps_last_frame_;
        ++fixed_step_count_;
    }
    in_fixed_step_ = false;
    if (fixed_steps_last_frame_ == kMaxFixedSteps) accumulator_ = std::min(accumulator_, kFixedStep);
    scene_->RunPendingStarts();

    // 6-10. updates, routines, animation, late updates, real-time continuations
    scene_->RunUpdate();
    scheduler_->RunRoutinePhase();
    for (auto& s : systems_) s->Animate(*this, static_cast<float>(delta_time_));
    scene_->RunLateUpdate();
    scheduler_->RunRealTimePhase();
    MainThread::Drain();

    // 11. destruction
    scene_->FlushDestroyed();
    for (auto& s : systems_) s->EndFrame(*this);

    // 12. drawing
    draw_list_.Clear();
    for (System* s : draw_order_) s->Draw(*this, draw_list_);
    if (ShowsAwaitedPicture()) {
        held_ = true;
        return;
    }
    backend_.Present(draw_list_);
}

bool World::ShowsAwaitedPicture() {
    if (!Content::AnyAwaited()) return false;
    if (awaited_at_ != Content::Arrivals()) {
        awaited_sprites_.clear();
        awaited_at_ = Content::Arrivals();
    }
    const Vec2 view = backend_.ScreenSize();
    const auto meets = [](const Rect& a, float x, float y, float w, float h) {
        return a.x < x + w && x < a.x + a.w && a.y < y + h && y < a.y + a.h;
    };
    for (const DrawCommand& c : draw_list_.commands) {
        // Only a picture that would show a pixel: not beyond the view, clipped away or faded out.
        if (c.kind != DrawCommand::Kind::Sprite || c.sprite.empty() || c.color.a <= 0 || c.dst.w <= 0 ||
            c.dst.h <= 0 || !meets(c.dst, 0, 0, view.x, view.y))
            continue;
        if (c.clip.w > 0 && c.clip.h > 0 && !meets(c.dst, c.clip.x, c.clip.y, c.clip.w, c.clip.h)) continue;
        const std::string* id = &c.sprite.str();
        auto it = awaited_sprites_.find(id);
        if (it == awaited_sprites_.end())
            it = awaited_sprites_.emplace(id, Content::Awaited(Content::SpriteFile(*id)) != nullptr).first;
        if (it->second) return true;
    }
    return false;
}

void World::HoldFrame() {
    // Held time is no game time: the frame after the hold moves on by one frame, not by the wait.
    last_real_ = backend_.Now();
    events_.clear();
    backend_.PollEvents(events_);
    for (const InputEvent& e : events_) {
        switch (e.kind) {
            // A press or a move on a picture the player cannot see yet is not taken; a release is,
            // so that nothing stays held down.
            case InputEvent::Kind::PointerDown:
            case InputEvent::Kind::PointerMove:
            case InputEvent::Kind::KeyDown: break;
            default: HandleEvent(e);
        }
    }
    if (ShowsAwaitedPicture()) return;
    held_ = false;
    backend_.Present(draw_list_);
}

double Time::realtimeSinceStartup() const { return world_ ? world_->scheduler_->realtime() : 0.0; }
uint64_t Time::frameCount() const { return world_ ? world_->scheduler_->frame() : 0; }

// --- a component's way to its world ---

World& Component::world() const {
    World* w = scene_ ? scene_->world() : nullptr;
    assert(w && "component of a scene no world steps");
    return *w;
}

const Input& Component::input() const {
    static const Input idle;  // nothing pressed: a constant, never written
    const World* w = scene_ ? scene_->world() : nullptr;
    return w ? w->input() : idle;
}

}  // namespace engine
