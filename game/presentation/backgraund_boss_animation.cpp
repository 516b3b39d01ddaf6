/*
 * Watches the shared boss level number at each fixed step and starts a colour fade when it rises
 * above zero or falls back.
 */
#include "game/presentation/backgraund_boss_animation.h"

#include "engine/tween/tween.h"
#include "game/state/game_state.h"

namespace game {

void BackgraundBossAnimation::FixedUpdate() {
    const bool boss = shared::Levels::BossLevelNumber > 0;
    // `isStartAnimation` remembers which tint was last asked for, so a fade starts once per change
    // and not anew at every step.
    if (boss && !isStartAnimation) {
        isStartAnimation = true;
        FadeTo(BossMoon(), BossBackground(), BossDark());
    } else if (!boss && isStartAnimation) {
        isStartAnimation = false;
        FadeTo(engine::Color{1, 1, 1, 1}, engine::Color{1, 1, 1, 1}, engine::Color{0, 0, 0, 0});
    }
}

void BackgraundBossAnimation::FadeTo(engine::Color moon, engine::Color background, engine::Color dark) const {
    if (_moon) engine::Tween::FadeColor(_moon, moon, kFadeSeconds);
    if (_backgraund) engine::Tween::FadeColor(_backgraund, background, kFadeSeconds);
    if (_dark) engine::Tween::FadeColor(_dark, dark, kFadeSeconds);
}

}  // namespace game
