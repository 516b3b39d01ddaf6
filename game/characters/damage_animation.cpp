#include "game/characters/damage_animation.h"

#include "engine/core/scene.h"

namespace game {

void DamageAnimation::Update() {
    // A state that has run to its end holds its last frame: then the effect is done. Before the
    // animator's first step nothing plays yet.
    if (const engine::Animator* animator = _animator.get())
        if (animator->currentState().empty() || animator->normalizedTime() < 1) return;
    gameObject().scene().Destroy(gameObject().ref());
}

}  // namespace game
