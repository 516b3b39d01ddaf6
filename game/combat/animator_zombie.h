#pragma once
// Plays the zombie's animation states and runs its death: once its health is gone the body stops,
// loses its bar, drifts with the scenery, plays "Zombie_Dead" and is removed a second later.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/animator.h"
#include "engine/time/routine.h"
#include "game/combat/mobs_collision.h"

namespace game {

class AnimatorZombie : public engine::Component {
  public:
    static constexpr const char* kRise = "Zombie_Rise";
    static constexpr const char* kWalk = "Zombie_Walk";
    static constexpr const char* kAttack = "Zombie_Attack";
    static constexpr const char* kDead = "Zombie_Dead";

    void Start() override;
    void Update() override;

    void MoveAnimation();
    // Whether the controller has a rise state (the spawner asks before this component has started).
    bool SpawnAnimation() const;
    // The bite's attack: stops the walk, plays "Zombie_Attack" for 500 ms, then walks on the spot.
    void AnimationgAttack();
    // The death check, every frame.
    void AnimatingDead();

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_animator", _animator);
        v.Field("isStartShot", isStartShot);
        v.Field("isLoadScreen", isLoadScreen);
        v.Field("isDeathAnimation", isDeathAnimation);
    }

    engine::Ref<engine::Animator> _animator;
    bool isStartShot = false;
    bool isLoadScreen = false;
    bool isDeathAnimation = false;

  private:
    engine::Animator* Controller() const;
    static engine::Routine Attack(engine::Ref<AnimatorZombie> self);
    engine::Routine Death();

    engine::Ref<MobsCollision> _health;
};

}  // namespace game
