#pragma once
// Runs every tween of a world in the animate phase. The Tween functions (engine/tween/tween.h) reach
// the current world's TweenSystem; nothing else needs to talk to it.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenSystem : public System {
  public:
    // The current world's tween system, or null.
    static TweenSystem* Current();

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
    enum class Kind { Move, Fade, Sequence };
    enum class Status { Running, Finished, Stopped };
    struct Step {
        enum class Kind { Tween, Callback, Interval } kind;
        TweenId tween;
        std::function<void()> callback;
        float seconds = 0;
    };
    struct Record {
        // What a running move reads every frame comes first, within one cache line.
        uint32_t generation = 1;
        bool alive = false;
        bool started = false;
        Kind kind = Kind::Move;
        Ease ease = Ease::Linear;
        uint32_t parent = 0;  // slot of the sequence that runs it
        ObjectId object;      // what it moves, whose sprite it fades, or who owns the sequence
        float duration = 0, elapsed = 0;
        Vec3 from_position, to_position;
        ComponentId renderer;  // Fade
        Color from_color, to_color;
        std::vector<Step> steps;
        size_t step = 0;
        float step_elapsed = 0;
        std::function<void()> on_complete;
    };

    TweenId NewRecord(Kind kind, ObjectId object);
    bool Valid(TweenId id) const;
    TweenId IdOf(uint32_t index) const { return {index, slots_[index].generation}; }
    // Advances by dt; on Finished, `leftover` is the part of dt after the end.
    Status Advance(uint32_t index, float dt, float& leftover);
    void Finish(uint32_t index);  // frees the slot, then runs its completion callback
    void Free(uint32_t index);    // with every step it still holds
    bool TargetAlive(const Record& r) const;

    std::vector<Record> slots_{Record{}};  // slot 0 is never used
    std::vector<uint32_t> free_;
    std::vector<TweenId> running_;  // top-level tweens and sequences, in the order made
    std::vector<TweenId> pass_, keep_;  // Animate's lists, kept to reuse their storage
    std::unordered_map<ObjectId, std::vector<TweenId>> by_object_;
};

}  // namespace engine
