#include "app/holdline/demo/demo_combat_start.h"

#include <chrono>

#include "game/state/load_screen.h"
#include "game/characters/player.h"
#include "game/state/repeat_background.h"
#include "game/characters/tuch_damage_character.h"
#include "game/state/ui_text_level.h"

namespace holdline::demo {

void DemoCombatStart::Awake() {
    game::LoadScreen::isStartSpawn = true;
    game::SpawnEnemy2::isStartSpawn = true;
    game::TuchDamageCharacter::DPS = tapDamage;
    game::Player::allCharactersDP = damageTotal;
    game::RepeatBackground::isMove = false;
    game::UiTextLevel::_staticLevelNumber = 1;
}

void DemoCombatStart::Start() {
    if (autosaveSeconds > 0) InvokeRepeating("SaveGems", autosaveSeconds, autosaveSeconds);
}

void DemoCombatStart::OnFocus(bool has_focus) {
    if (!has_focus) SaveGems();
}

void DemoCombatStart::SaveGems() {
    const game::Wallet* wallet = _wallet.get();
    const game::SaveAndLoad* save = _saveAndLoad.get();
    if (!wallet || !save) return;
    game::SaveFileList record;
    record.CharacterNumber = game::MakeIntList();
    record.CharacterLevelNumber = game::MakeIntList();
    record.Coins = wallet->GetCoins();
    record.LevelNumber = game::UiTextLevel::_staticLevelNumber;
    record.oldTime = game::DateTime::LocalFrom(std::chrono::system_clock::now());
    save->SaveGame(record);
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
