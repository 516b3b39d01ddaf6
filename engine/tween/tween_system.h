#pragma once
// Runs every tween of a world in the animate phase. The Tween functions (engine/tween/tween.h) reach
// the TweenSystem of the world their object lives in; nothing else needs to talk to it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/time/system.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

class Scene;

class TweenSystem : public System {
  public:
    explicit TweenSystem(World& world);

    TweenId AddMove(ObjectId object, Vec3 target, float seconds, Ease ease);
    TweenId AddFade(ComponentId renderer, ObjectId object, Color target, float seconds, Ease ease);
    TweenId AddSequence(ObjectId owner);
    bool Append(TweenId sequence, TweenId tween);
    bool AppendCallback(TweenId sequence, std::function<void()> callback);
    bool AppendInterval(TweenId sequence, float seconds);
    bool SetOnComplete(TweenId tween, std::function<void()> callback);

    bool IsActive(TweenId tween) const;
    void Kill(TweenId tween);
    int KillAll(ObjectId object);
    bool IsTweening(ObjectId object) const;
    size_t RunningCount() const;  // top-level tweens and sequences

    void Animate(World& world, float dt) override;

  private:
    enum class Kind : uint8_t { Move, Fade, Sequence };
    enum class Status { Running, Finished, Stopped };
    struct Step {
        enum class Kind { Tween, Callback, Interval } kind;
        TweenId tween;
        std::function<void()> callback;
        float seconds = 0;
    };
    // What the per-frame pass reads, one cache line a tween; the rest lies in Cold, by the same slot.
    struct alignas(64) Hot {
        uint32_t generation = 1;
        bool alive = false;
        bool started = false;
        Kind kind = Kind::Move;
        Ease ease = Ease::Linear;
        uint32_t parent = 0;  // slot of the sequence that runs it
        uint32_t child = 0;   // a sequence's running tween step (its slot), 0 when its step is another
        ObjectId object;      // what it moves, whose sprite it fades, or who owns the sequence
        float duration = 0, elapsed = 0;
        Vec3 from_position, to_position;
    };
    struct Cold {
        ComponentId renderer;  // Fade
        Color from_color, to_color;
        std::vector<Step> steps;
        uint32_t step = 0;
        float step_elapsed = 0;
        std::function<void()> on_complete;
        // The tweens of one object slot (of any generation: a destroyed object's may linger a frame).
        uint32_t prev_of_object = 0, next_of_object = 0;
    };
    struct ObjectList {
        uint32_t first = 0, last = 0;
    };

    TweenId NewRecord(Kind kind, ObjectId object);
    bool Valid(TweenId id) const;
    TweenId IdOf(uint32_t index) const { return {index, hot_[index].generation}; }
    // Advances by dt; on Finished, `leftover` is the part of dt after the end.
    Status Advance(uint32_t index, float dt, float& leftover);
    // A started move that does not end within dt, on a live object, moves and says so; otherwise
    // nothing happens and Advance takes it.
    bool MoveOn(Scene& scene, uint32_t index, float dt);
    // Whether `slot` is the tween step `sequence` runs now (checks the remembered move).
    bool RunningStepIs(uint32_t sequence, uint32_t slot) const;
    void Finish(uint32_t index);  // frees the slot, then runs its completion callback
    void Free(uint32_t index);    // with every step it still holds
    bool TargetAlive(uint32_t index) const;
    void Link(uint32_t index);
    void Unlink(uint32_t index);
    // The first tween of `object` at or after `index` in its slot's list, 0 if none.
    uint32_t NextOf(ObjectId object, uint32_t index) const;

    Scene& scene_;  // its world's: what the tweens move lives there
    std::vector<Hot> hot_{Hot{}};  // slot 0 is never used
    std::vector<Cold> cold_{Cold{}};
    std::vector<uint32_t> free_;
    std::vector<TweenId> running_;  // top-level tweens and sequences, in the order made
    std::vector<TweenId> pass_, keep_;  // Animate's lists, kept to reuse their storage
    std::vector<ObjectList> by_object_;  // by object slot index
};

}  // namespace engine
