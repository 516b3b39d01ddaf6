/*
 * Raises other characters' damage on LevelUP and, separately, fires volleys from a routine that
 * loops from OnEnable on. Until the level reaches 2 and a figure exists, the routine just checks
 * again each frame. Both parts read _numberTarget afresh and treat a negative value as zero.
 */
#include "game/characters/baff_damage_character.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "game/characters/tuch_damage_character.h"
#include "game/characters/zombie_hit.h"
#include "game/state/game_state.h"

namespace game {

size_t BaffDamageCharacter::Reach(size_t available) const {
    // Never lowered for good: characters unlocked later join the buffed group up to `_numberTarget`.
    return std::min(available, static_cast<size_t>(std::max(_numberTarget, 0)));
}

void BaffDamageCharacter::OnEnable() {
    Player::OnEnable();
    _labelDPS = InfoLabel(CharacterName());
    StartRoutine(AutoDamage());
}

void BaffDamageCharacter::LevelUP(int32_t multiplier) {
    // The buff is given on every call, also when the base part bought nothing.
    Player::LevelUP(multiplier);
    // Taken after the base call, so a purchase counts at its new damage: 50 gives each covered
    // character 5 more, capped at kMaxDamage.
    DPMultiplier = _DP / kBuffShare;
    const size_t reach = Reach(PlayerCharacters.size());
    for (size_t k = 0; k < reach; ++k)
        if (Player* character = PlayerCharacters[k].get())
            character->_DP = std::min(character->_DP + DPMultiplier, kMaxDamage);
    ShowDamage();
}

void BaffDamageCharacter::ShowDamage() {
    ShowDP(DPMultiplier, "+");
    if (auto* touch = GetComponent<TuchDamageCharacter>()) touch->DPSTextUpdate();
}

void BaffDamageCharacter::LateUpdate() {
    if (isShot && Figure()) isShot = false;
    if (_HP <= 0 || isDeath) Dead();
}

engine::Routine BaffDamageCharacter::AutoDamage() {
    for (;;) {
        if (level < 2 || !Figure()) {
            co_await engine::NextFrame{};
            continue;
        }
        const std::vector<engine::ObjectRef>& zombies = shared::SpawnEnemy2::EnemyOnScene;
        auto alive = [](size_t i) {
            const engine::GameObject* o = shared::SpawnEnemy2::EnemyOnScene[i].get();
            return o && !o->IsDestroyRequested();
        };
        // Runs overlap: with three living zombies and a target of 2, the runs are 0-1, 1-2 and 2,
        // so entry 0 is hit once and the others twice. Life is checked again before each hit,
        // since an earlier hit in the same volley may have ended it.
        for (size_t k = 0; k < zombies.size(); ++k) {
            if (!alive(k)) continue;
            const size_t run = static_cast<size_t>(std::max(_numberTarget, 0));
            for (size_t j = 0; j < run && k + j < zombies.size(); ++j)
                if (alive(k + j)) HitZombie(*this, *zombies[k + j].get(), _damageAnimation);
        }
        co_await engine::WaitSeconds{kVolleySeconds};
    }
}

}  // namespace game
