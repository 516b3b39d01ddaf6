#pragma once
// The animation of a figure: idle while the scenery stands, running while it scrolls, a 500 ms shot
// when a volley or a tap asks for one (shots asked for meanwhile are dropped), dead once its health is
// gone; with the footsteps and the shot sounds.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/animator.h"
#include "engine/time/routine.h"
#include "game/combat/mobs_collision.h"
#include "game/presentation/audio_manager.h"
#include "game/state/game_state.h"

namespace game {

class AnimatorHumans : public engine::Component, public shared::AnimatorHumans {
  public:
    static constexpr float kPlaybackSpeed = 0.7f;
    static constexpr double kShotMs = 500;

    void Start() override;
    void Update() override;
    void OnDestroy() override { isStopAnimation = true; }

    void AnimatingShootHuman() { StartRoutine(ShootRoutine()); }
    void AnimatingIdleHuman();
    // Starts the figure's own shot effect; the frames of its animation that fire call it.
    void AnimatingShotEffect();

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_animatorHuman", _animatorHuman);
        v.Field("_animatorShotEffect", _animatorShotEffect);
        v.Field("_audioManager", _audioManager);
        v.Field("isStartShot", isStartShot);
        v.Field("isStopAnimation", isStopAnimation);
        v.Field("isMove", isMove);
    }

    engine::Ref<engine::Animator> _animatorHuman;
    engine::Ref<engine::Animator> _animatorShotEffect;
    engine::Ref<AudioManager> _audioManager;
    engine::Ref<MobsCollision> _healthEnemy;
    bool isStartShot = false;
    bool isStopAnimation = false;
    // True while the scenery was last seen standing.
    bool isMove = true;

  private:
    engine::Routine ShootRoutine();
    void AnimatingRunAndShootHuman();
    void AnimatingDeadHuman();
    void Play(const char* state);
    void Sound(AudioEvent event);
};

}  // namespace game
