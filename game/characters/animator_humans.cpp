#include "game/characters/animator_humans.h"

#include "engine/core/scene.h"
#include "engine/system/log.h"
#include "game/characters/player.h"
#include "game/state/game_state.h"

namespace game {

namespace {
constexpr const char* kIdle = "Human_Idle";
constexpr const char* kRunAndShoot = "Human_RunAndShoot";
constexpr const char* kShoot = "Human_Shoot";
constexpr const char* kRunAndShootWithBullet = "Human_RunAndShootWithBullet";
constexpr const char* kDead = "Human_Dead";
constexpr const char* kShotEffect = "Shot_Effect";
}  // namespace

void AnimatorHumans::Start() {
    _animatorHuman = GetComponent<engine::Animator>();
    if (engine::Animator* animator = _animatorHuman.get()) animator->speed = kPlaybackSpeed;
    _healthEnemy = GetComponent<MobsCollision>();
}

void AnimatorHumans::Play(const char* state) {
    if (engine::Animator* animator = _animatorHuman.get()) animator->Play(state);
}

void AnimatorHumans::Sound(AudioEvent event) {
    if (AudioManager* audio = _audioManager.get()) audio->Invoke(event);
}

void AnimatorHumans::Update() {
    if (!isStopAnimation) AnimatingDeadHuman();
    if (isMove && shared::RepeatBackground::isMove) {
        AnimatingIdleHuman();
        isMove = false;
    } else if (!isMove && !shared::RepeatBackground::isMove) {
        AnimatingIdleHuman();
        isMove = true;
    }
}

void AnimatorHumans::AnimatingDeadHuman() {
    const MobsCollision* health = _healthEnemy.get();
    if (health && health->HP <= 0) Play(kDead);
}

void AnimatorHumans::AnimatingIdleHuman() {
    if (isStopAnimation) return;
    if (!shared::RepeatBackground::isMove) {
        if (AudioManager* audio = _audioManager.get())
            if (engine::AudioSource* source = audio->AudioSource()) source->Stop();
        Play(kIdle);
        return;
    }
    Play(kRunAndShoot);
    if (Player::PlayerCharacters.size() < 2) {
        Sound(AudioEvent::Walk);
        return;
    }
    // One footstep sound for the whole group, from the figure of character 2. Before this figure's
    // first frame its own health component is asked directly.
    const MobsCollision* health = _healthEnemy ? _healthEnemy.get() : GetComponent<MobsCollision>();
    if (health && health->numberButton == 1) Sound(AudioEvent::AllWalk);
}

void AnimatorHumans::AnimatingRunAndShootHuman() {
    Play(kRunAndShoot);
}

void AnimatorHumans::AnimatingShotEffect() {
    // Every shot of every figure comes here: the line is said once a run, not twice a second.
    if (!shotEffectLogged) {
        shotEffectLogged = true;
        engine::Log::Info("Работаем");
    }
    // From the start at each shot: the effect holds its last frame when it has played.
    if (engine::Animator* effect = _animatorShotEffect.get()) effect->Play(kShotEffect, true);
}

engine::Routine AnimatorHumans::ShootRoutine() {
    if (isStartShot) co_return;
    isStartShot = true;
    Play(shared::RepeatBackground::isMove ? kRunAndShootWithBullet : kShoot);
    Sound(AudioEvent::Shoot);
    // The wait is in real time and ends whether or not the figure still exists.
    const engine::Ref<AnimatorHumans> self(this);
    co_await engine::WaitRealMs{kShotMs};
    if (AnimatorHumans* still = self.get()) {
        still->AnimatingIdleHuman();
        still->isStartShot = false;
    }
}

}  // namespace game
