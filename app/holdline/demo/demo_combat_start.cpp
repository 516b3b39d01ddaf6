#include "app/holdline/demo/demo_combat_start.h"

#include "game/economy/load_screen.h"
#include "game/characters/player.h"
#include "game/presentation/repeat_background.h"
#include "game/characters/tuch_damage_character.h"
#include "game/economy/ui_text_level.h"

namespace holdline::demo {

void DemoCombatStart::Awake() {
    game::LoadScreen::isStartSpawn = true;
    game::SpawnEnemy2::isStartSpawn = true;
    game::TuchDamageCharacter::DPS = tapDamage;
    game::Player::allCharactersDP = damageTotal;
    game::RepeatBackground::isMove = false;
    game::UiTextLevel::_staticLevelNumber = 1;
}

void DemoCombatStart::AdvanceAtLevelEnd(game::NextLevelFlag* flag, game::Levels* levels,
                                        game::SpawnEnemy2* spawner) {
    if (!flag || !flag->IsLevelEnd()) return;
    flag->SetIsLevelEnd(false);
    game::UiTextLevel::_staticLevelNumber += 1;
    if (levels) levels->ChangeState();
    if (spawner) {
        spawner->StopSpawner();
        spawner->StarterSpawnPrefabs();
    }
}

}  // namespace holdline::demo
