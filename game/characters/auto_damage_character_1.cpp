#include "game/characters/auto_damage_character_1.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "game/characters/baff_damage_character.h"
#include "game/combat/mobs_collision.h"
#include "game/state/game_state.h"

namespace game {

void AutoDamageCharacter_1::OnEnable() {
    Player::OnEnable();
    StartRoutine(AutoDamage());
    _labelDPS = InfoLabel(kLabelEntry);
}

void AutoDamageCharacter_1::LevelUP(int32_t multiplier) {
    Player::LevelUP(multiplier);
    ShowDamage();
}

void AutoDamageCharacter_1::LateUpdate() {
    if (_HP <= 0 || isDeath) Dead();
}

engine::Routine AutoDamageCharacter_1::AutoDamage() {
    for (;;) {
        // Not bought yet, or fallen until a purchase brings the figure back.
        if (level < 2 || !Figure()) {
            co_await engine::NextFrame{};
            continue;
        }
        // Each volley covers as many entries as there are, up to `_numberTarget`; the count seen is
        // not kept, so the shooter fires again at full width when more zombies come.
        const std::vector<engine::ObjectRef>& zombies = shared::SpawnEnemy2::EnemyOnScene;
        const size_t count = std::min(zombies.size(), static_cast<size_t>(std::max(_numberTarget, 0)));
        for (size_t i = 0; i < count && i < zombies.size(); ++i) {
            engine::GameObject* zombie = zombies[i].get();
            if (!zombie || zombie->IsDestroyRequested()) continue;
            if (MobsCollision* health = zombie->GetComponent<MobsCollision>()) {
                health->HP -= _DP;
                health->SetHP(_DP);
            }
        }
        BaffDamageCharacter::isShot = true;
        co_await engine::WaitSeconds{_timerAttack};
    }
}

}  // namespace game
