#pragma once
// Plays the states of an animation table on its object's SpriteRenderer: each frame of the state
// sets the sprite. The AnimatorSystem advances it by game time times `speed`.
//
//   animator.speed = 0.5f;
//   animator.Play("Zombie_Walk");  // carries on if it is already playing; Play(name, true) restarts
//
// Looping states wrap; the others hold their last frame. Only layer 0 drives the sprite. The table is
// read when first needed, so HasState works on templates that never ran.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/animation_controller.h"

namespace engine {

class SpriteRenderer;

class Animator : public Component {
  public:
    std::string controller;  // content/animations/<controller>.json
    float speed = 1;         // below 0 counts as 0

    void Fields(FieldVisitor& v) override {
        v.Field("controller", controller);
        v.Field("speed", speed);
    }

    // Starts `state` on layer 0 unless it is already playing; `force` restarts it anyway. An unknown
    // state is warned about once and changes nothing.
    void Play(std::string_view state, bool force = false);
    bool HasState(std::string_view state, int layer = 0) const;
    // "" before anything plays (the layer's default begins with the first frame the animator runs).
    const std::string& currentState() const;
    // Share of the state played: the integer part counts loops; a non-looping state stops at 1.
    float normalizedTime() const;
    int currentFrame() const { return frame_; }  // index into the state's frames; -1 before any

    // The AnimatorSystem calls this.
    void Advance(float dt) {
        if (!QuickStep(dt)) Step(dt);
    }
    // Most steps show no new frame: those only move the time on, and this does it. False, having
    // done nothing, when the step needs Advance.
    bool QuickStep(float dt) {
        if (!(dt >= 0) || !SameText(controller, table_name_)) return false;
        const double t = time_ + static_cast<double>(dt) * std::max(0.0f, speed);
        if (!(t < static_cast<double>(frame_due_))) return false;
        assert(ShowsNoNewFrameAt(t) && "the due frame let a step pass a frame it should show");
        time_ = t;
        return true;
    }

  private:
    friend class AnimatorSystem;  // steps the animators QuickStep leaves
    void Step(float dt);
    const AnimationController* Table() const;
    void ShowFrame();
    void PlanNextFrame();
    // Whether the full step would show the frame now shown at time `t` too (checks the due frame).
    bool ShowsNoNewFrameAt(double t) const;
    SpriteRenderer* Renderer();  // the object's first SpriteRenderer, or null

    // What a step without a new frame reads lies here, beside the public fields: with the base's flags
    // that is the first two cache lines of the animator.
    // A time a little before the next frame is due: until then a step only adds to `time_`. Minus
    // infinity while no state plays, so that such steps take the full path.
    mutable float frame_due_ = -std::numeric_limits<float>::infinity();
    double time_ = 0;  // seconds into the state at speed 1
    // The table in use and the name it was read under: changing `controller` reads the new one.
    mutable std::string table_name_;

    mutable const AnimationState* state_ = nullptr;  // inside table_; cleared when the table changes
    long long played_ = -1;  // frames entered since the state began, less one
    mutable std::shared_ptr<const AnimationController> table_;
    ComponentId renderer_;  // last found by Renderer(); a copy's points at the original's
    // The last state played, held with its table: it stays the current state's name after a table change.
    std::shared_ptr<const std::string> state_name_;
    int frame_ = -1;
    mutable bool table_read_ = false;
    bool in_event_ = false;  // a handler that plays a state does not fire that state's events again
};

}  // namespace engine
