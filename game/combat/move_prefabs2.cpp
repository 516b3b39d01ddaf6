/*
 * Moves a zombie by tweens whose length is the remaining x distance times a pace, toward the first
 * listed figure or the left edge. FixedUpdate repeats the step while _IsWalk is set, and any call
 * to MovedPrefabs sets it.
 */
#include "game/combat/move_prefabs2.h"

#include "engine/core/scene.h"
#include "engine/tween/tween.h"
#include "game/combat/animator_zombie.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/sibling.h"
#include "game/state/game_state.h"

namespace game {

namespace {
constexpr float kLeftEdgeX = -20;
// Seconds per world unit.
constexpr float kBossPace = 2.0f;
constexpr float kPace = 0.5f;
}  // namespace

MobsCollision* MovePrefabs2::Health() {
    return Sibling(*this, _health);
}

void MovePrefabs2::FixedUpdate() {
    const MobsCollision* health = Health();
    if (health && health->HP > 0 && _IsWalk) MovedPrefabs();
}

void MovePrefabs2::MovedPrefabs() {
    _IsWalk = true;
    engine::GameObject& zombie = gameObject();
    const MobsCollision* health = Health();
    const float k = health && health->isBoss ? kBossPace : kPace;
    const engine::Vec3 here = zombie.position();

    if (shared::ListCharacters::CharactersObject.empty()) {
        _movePos = {kLeftEdgeX, here.y, 0};
        engine::Tween::KillAll(zombie.ref());
        // Restarted on every step from the current position, so the speed holds: an ordinary
        // zombie at x = 10 gets 30 * 0.5 = 15 s, and at x = 0 gets 10 s.
        engine::Tween::MoveTo(zombie.ref(), _movePos, (here.x - kLeftEdgeX) * k);
    } else {
        const engine::ObjectRef& first = shared::ListCharacters::CharactersObject.front();
        // A figure that is already gone leaves the zombie walking where it was going.
        if (first) {
            const engine::Vec3 target = first->position();
            // An unmoved target leaves the running tween alone.
            if ((target - _movePos).SqrMagnitude() >= 1e-10f) {
                _movePos = target;
                engine::Tween::KillAll(zombie.ref());
                // The test keeps the duration from going negative.
                if (here.x >= target.x) engine::Tween::MoveTo(zombie.ref(), target, (here.x - target.x) * k);
            }
        }
    }
    if (auto* animator = GetComponent<AnimatorZombie>()) animator->MoveAnimation();
}

}  // namespace game
