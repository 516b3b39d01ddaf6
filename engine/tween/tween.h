#pragma once
// Value animation: move an object, fade a sprite's colour, chain them in sequences with callbacks.
//
//   Tween::KillAll(zombie);
//   Tween::MoveTo(zombie, target, seconds);                 // linear unless told otherwise
//   Tween::Sequence(piece).Append(Tween::MoveTo(piece, point, 0.2f)).AppendCallback([=] { Pay(); });
//
// Each world runs its own tweens: a tween belongs to the world of the object it moves (or the scene a
// sequence is made in), and its handle names that world's tween system.
// Tweens advance by game time in the animate phase of the frame: one made in an update or fixed step
// moves in that same frame, one made by a tween callback from the next. A tween takes its start value
// when it begins to run (in a sequence: when its turn comes).
// A tween whose object is destroyed stops silently, and so does the sequence it is part of: the
// callbacks after it never run, so they never touch what was destroyed.
#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace engine {

class Scene;
class SpriteRenderer;
class TweenSystem;

struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(TweenId, TweenId) = default;
};

// A started tween or sequence. Copies name the same tween; a default handle names none.
class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(TweenSystem* system, TweenId id) : system_(id ? system : nullptr), id_(id) {}

    TweenId id() const { return id_; }
    TweenSystem* system() const { return system_; }
    // Running or waiting to run; false once finished, killed or stopped with its object.
    bool IsActive() const;
    void Kill();
    // Runs when the tween reaches its end (not when it is killed or stopped).
    TweenHandle& OnComplete(std::function<void()> callback);

  private:
    TweenSystem* system_ = nullptr;
    TweenId id_;
};

// Steps run one after another; a step begins where the previous one ended within the frame.
class TweenSequence : public TweenHandle {
  public:
    using TweenHandle::TweenHandle;
    // Takes over a tween, normally one made just before; from then on it runs only as a step here.
    // A tween that already belongs to a sequence (or is this one) is refused with a warning.
    TweenSequence& Append(const TweenHandle& tween);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& AppendInterval(float seconds);
};

struct Tween {
    static TweenHandle MoveTo(ObjectRef object, Vec3 target, float seconds, Ease ease = Ease::Linear);
    static TweenHandle FadeColor(Ref<SpriteRenderer> renderer, Color target, float seconds,
                                 Ease ease = Ease::OutQuad);
    // A sequence with an owner stops when the owner is destroyed and is killed by KillAll(owner).
    static TweenSequence Sequence(ObjectRef owner);
    static TweenSequence Sequence(Scene& scene);  // owned by nobody, in this scene's world
    // Kills every tween of the object: its moves, the fades of its sprites and the sequences that hold
    // any of them or that it owns. Returns how many top-level tweens were killed.
    static int KillAll(ObjectRef object);
    static bool IsTweening(ObjectRef object);

  private:
    static TweenSequence Sequence(Scene& scene, ObjectId owner);
};

}  // namespace engine
