/*
 * Puts static fields of the game's classes back to their starting values, writing each through its
 * owner class, so that one run's leftovers do not reach the next. No assignment reads a field that
 * another one sets, so the groups do not depend on their order.
 */
#include "game/state/game_state.h"

#include <memory>

#include "game/characters/animator_humans.h"
#include "game/characters/baff_damage_character.h"
#include "game/characters/list_characters.h"
#include "game/characters/player.h"
#include "game/characters/tuch_damage_character.h"
#include "game/combat/levels.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/load_screen.h"
#include "game/economy/save_and_load.h"
#include "game/model/save_file_list.h"
#include "game/economy/show_start_level_menu.h"
#include "game/economy/ui_text_level.h"
#include "game/economy/wallet.h"
#include "game/presentation/repeat_background.h"

namespace game {

void ResetGameState() {
    Levels::BossLevelNumber = 0;
    Levels::StaticGetEndLevelCount = 0;

    SpawnEnemy2::EnemyOnScene.clear();
    SpawnEnemy2::isStartSpawn = false;

    MobsCollision::isTeacher = true;

    Player::allCharactersDP = 0;
    Player::IsLevelUp = false;
    // Starts true, so prices and buttons get a check before anything is bought.
    Player::isCostUpdate = true;
    Player::SpawnListcharacters.clear();
    Player::PlayerCharacters.clear();
    Player::saveButtonNamber = 0;

    // Fresh list objects: a record or wallet from an earlier run may still hold the old ones.
    ListCharacters::CharactersObject.clear();
    // Leaves the optional without a value, which is distinct from holding an empty list.
    ListCharacters::_characters.reset();
    // Clearing in place would also empty the list for an older holder that shares it.
    ListCharacters::CharacterNumber = MakeIntList();
    ListCharacters::CharacterLevelNumber = MakeIntList();
    ListCharacters::AllertLevelUp.Clear();
    ListCharacters::CostMult = 1;
    ListCharacters::_saveFile = std::make_shared<SaveFileList>();

    AnimatorHumans::shotEffectLogged = false;

    TuchDamageCharacter::DPS = 0;
    TuchDamageCharacter::isShot = false;
    BaffDamageCharacter::isShot = false;

    // Together these three flags describe a restore in progress: purchases are free, spawning and
    // saving wait, and the loading screen stays up.
    LoadScreen::isLoad = true;
    LoadScreen::isStartSpawn = false;
    LoadScreen::isEnable = false;
    ShowStartLevelMenu::isLoad = false;

    RepeatBackground::isMove = true;

    SaveAndLoad::restoreFailureLogged = false;
    SaveAndLoad::loggedFolder.clear();

    // Level 0 means none shown yet, while chapters count from 1.
    UiTextLevel::_staticLevelNumber = 0;
    UiTextLevel::_staticChapter = 1;

    Wallet::_receipts = 0;
}

}  // namespace game
