/*
 * Runs a shooter's volleys one routine at a time, with isDamage as the handshake: LateUpdate
 * starts AutoDamage and clears the flag, and the routine sets it again when the next volley may
 * start. With no health left the flag stays set but unused, so firing resumes once health returns.
 */
#include "game/characters/auto_damage_character.h"

#include "engine/core/scene.h"
#include "game/characters/zombie_hit.h"
#include "game/state/game_state.h"

namespace game {

namespace {
bool Alive(const engine::ObjectRef& zombie) {
    const engine::GameObject* o = zombie.get();
    return o && !o->IsDestroyRequested();
}
}  // namespace

void AutoDamageCharacter::OnEnable() {
    Player::OnEnable();
    _labelDPS = InfoLabel(CharacterName());
}

void AutoDamageCharacter::LevelUP(int32_t multiplier) {
    Player::LevelUP(multiplier);
    ShowDamage();
}

void AutoDamageCharacter::LateUpdate() {
    if (_HP <= 0 || isDeath) Dead();
    if (isDamage && _HP > 0) {
        StartRoutine(AutoDamage());
        isDamage = false;
    }
}

engine::Routine AutoDamageCharacter::AutoDamage() {
    const std::vector<engine::ObjectRef>& zombies = shared::SpawnEnemy2::EnemyOnScene;
    size_t first = zombies.size();
    if (level > 1 && Figure())
        for (size_t i = 0; i < zombies.size(); ++i)
            if (Alive(zombies[i])) {
                first = i;
                break;
            }
    if (first == zombies.size()) {
        // The flag is raised only after a wait, because LateUpdate clears it right after
        // StartRoutine and would wipe out a value set before then.
        co_await engine::NextFrame{};
        isDamage = true;
        co_return;
    }
    // Dead entries inside the run use up a place: from entry 2 of 5 with a target of 3, entries 2
    // to 4 are visited even if 3 is dead.
    const size_t count = _numberTarget > 0 ? static_cast<size_t>(_numberTarget) : 0;
    for (size_t j = 0; j < count && first + j < zombies.size(); ++j) {
        // A hit may end a zombie's life but never changes the list while the volley runs.
        const engine::ObjectRef zombie = zombies[first + j];
        if (Alive(zombie)) HitZombie(*this, *zombie.get(), _damageAnimation);
    }
    co_await engine::WaitSeconds{_timerAttack};
    co_await engine::NextFrame{};
    isDamage = true;
}

}  // namespace game
