/*
 * Sets up the combat demo through the game's static fields and saves its progress. Awake sets the
 * damage values and starts Restore, which loads a save after a delay and picks how play opens.
 * OnFocus writes the save that a later Restore can load.
 */
#include "app/holdline/demo/demo_combat_start.h"

#include "engine/system/wall_clock.h"
#include "game/characters/player.h"
#include "game/characters/tuch_damage_character.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/load_screen.h"
#include "game/economy/show_start_level_menu.h"
#include "game/presentation/repeat_background.h"
#include "game/progress/ui_text_level.h"

namespace holdline::demo {

void DemoCombatStart::Awake() {
    game::SpawnEnemy2::isStartSpawn = true;
    game::TuchDamageCharacter::DPS = tapDamage;
    game::Player::allCharactersDP = damageTotal;
    StartRoutine(Restore());
}

engine::Routine DemoCombatStart::Restore() {
    co_await engine::WaitSeconds{1};
    // Without a save component this counts as a new game, so spawning starts directly.
    const bool saved = _saveAndLoad && _saveAndLoad->LoadGame();
    if (saved)
        game::ShowStartLevelMenu::isLoad = true;
    else
        game::LoadScreen::isStartSpawn = true;
    game::LoadScreen::isEnable = true;
}

// Acts on losing focus only. Without a wallet a newly made list stands in for the coins.
void DemoCombatStart::OnFocus(bool has_focus) {
    if (has_focus || !_saveAndLoad) return;
    game::SaveFileList record;
    const engine::LocalTime now = engine::WallClock::Now();
    record.oldTime = {now.ticks, now.kind};
    record.CharacterNumber = game::MakeIntList();
    record.CharacterLevelNumber = game::MakeIntList();
    record.Coins = _wallet ? _wallet->GetCoins() : game::MakeIntList();
    record.ChapterNumber = game::UiTextLevel::_staticChapter;
    record.LevelNumber = game::UiTextLevel::_staticLevelNumber;
    _saveAndLoad->SaveGame(record);
}

void DemoCombatStart::AdvanceAtLevelEnd(game::NextLevelFlag* flag, game::Levels* levels,
                                        game::SpawnEnemy2* spawner) {
    if (!flag || !flag->IsLevelEnd()) return;
    // Reset first, so a later call does not advance again for the same level end.
    flag->SetIsLevelEnd(false);
    game::UiTextLevel::_staticLevelNumber += 1;
    if (levels) levels->ChangeState();
    if (spawner) {
        // The old spawning is stopped before the new one starts, so the two do not overlap.
        spawner->StopSpawner();
        spawner->StarterSpawnPrefabs();
    }
}

}  // namespace holdline::demo
