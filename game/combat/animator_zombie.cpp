/*
 * Polls the zombie's health each frame and turns its loss into a single death sequence, while
 * attacks run as a separate task started from outside. On the load screen Update only keeps the
 * walk playing, so no death check happens there. The isStartShot and isDeathAnimation flags keep
 * the two sequences from being started twice over.
 */
#include "game/combat/animator_zombie.h"

#include "engine/core/scene.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween.h"
#include "game/combat/destroy_enemy_prefab2.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/move_prefabs2.h"
#include "game/combat/sibling.h"
#include "game/state/game_state.h"

namespace game {

namespace {
constexpr float kWalkSpeed = 0.5f;
constexpr double kAttackMs = 500;
constexpr float kDriftTargetX = -20;
constexpr float kDriftPace = 0.5f;  // seconds per world unit: the ground scrolls at 2 units a second
}  // namespace

// Falls back to a lookup because SpawnAnimation can be asked before Start has filled _animator.
engine::Animator* AnimatorZombie::Controller() const {
    if (engine::Animator* a = _animator.get()) return a;
    return GetComponent<engine::Animator>();
}

void AnimatorZombie::Start() {
    _animator = GetComponent<engine::Animator>();
}

void AnimatorZombie::Update() {
    if (isLoadScreen)
        MoveAnimation();
    else
        AnimatingDead();
}

void AnimatorZombie::MoveAnimation() {
    if (engine::Animator* a = Controller()) {
        a->speed = kWalkSpeed;
        a->Play(kWalk);
    }
}

bool AnimatorZombie::SpawnAnimation() const {
    const engine::Animator* a = Controller();
    return a && a->HasState(kRise, 0);
}

void AnimatorZombie::AnimationgAttack() {
    // Nobody waits for it; the real-time wait inside outlives this component if need be.
    StartTask(Attack(engine::Ref<AnimatorZombie>(this)));
}

engine::Routine AnimatorZombie::Attack(engine::Ref<AnimatorZombie> self) {
    AnimatorZombie* zombie = self.get();
    if (!zombie || zombie->isStartShot || zombie->gameObject().IsDestroyRequested()) co_return;
    if (auto* move = zombie->GetComponent<MovePrefabs2>()) move->_IsWalk = false;
    // Raised before the wait, so a further attack during these 500 ms returns at the check above.
    zombie->isStartShot = true;
    engine::Animator* animator = zombie->Controller();
    if (!animator) {
        zombie->isStartShot = false;
        co_return;
    }
    animator->speed = 1;
    animator->Play(kAttack);
    co_await engine::WaitRealMs{kAttackMs};
    zombie = self.get();  // the zombie may have died and gone meanwhile
    if (!zombie) co_return;
    if (engine::Animator* after = zombie->Controller()) {
        after->speed = kWalkSpeed;
        after->Play(kWalk);
    }
    zombie->isStartShot = false;
}

void AnimatorZombie::AnimatingDead() {
    MobsCollision* health = Sibling(*this, _health);
    if (!health || health->HP > 0) return;
    engine::GameObject& zombie = gameObject();
    // Runs every frame of the death, so the body halts as soon as the scenery does; the drift
    // below is begun anew only while it moves.
    engine::Tween::KillAll(zombie.ref());
    health->DestroyHud();
    if (shared::RepeatBackground::isMove) {
        engine::Tween::KillAll(zombie.ref());
        const float x = zombie.position().x;
        // The duration comes from the distance left, which keeps the speed at 2 units a second
        // however often the tween restarts: from x = 4 it is 24 units in 12 seconds.
        engine::Tween::MoveTo(zombie.ref(), {kDriftTargetX, 0, 0}, (x - kDriftTargetX) * kDriftPace);
    }
    // Without this latch each frame of the dying second would start another Death and count the
    // kill again.
    if (!isDeathAnimation) {
        isDeathAnimation = true;
        StartRoutine(Death());
    }
}

engine::Routine AnimatorZombie::Death() {
    if (engine::Animator* a = Controller()) {
        a->speed = 1;
        a->Play(kDead);
    }
    if (auto* bookkeeping = GetComponent<DestroyEnemyPrefab2>()) bookkeeping->postDestroy();
    // One second spans the 100 slots of 0.01 s that GoldSpawner can use at most; FinishGold then
    // makes up any batch still due before the object goes.
    co_await engine::WaitSeconds{1};
    // Owned by this component: it only resumes while the zombie is still there.
    if (auto* bookkeeping = GetComponent<DestroyEnemyPrefab2>()) bookkeeping->FinishGold();
    gameObject().scene().Destroy(gameObject().ref());
}

}  // namespace game
