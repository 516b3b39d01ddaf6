/*
 * Checks that the static fields of the combat, character, economy and progress classes still hold
 * their starting values. It reads state and changes none, so a test can call it right after a
 * reset or at the start of a run. Plain checks carry on after a mismatch, while the checks on
 * shared pointers stop the function, because the line after them dereferences the pointer.
 */
#pragma once
// Every process-wide field at its value of process start.
#include <gtest/gtest.h>

#include "game/characters/baff_damage_character.h"
#include "game/characters/list_characters.h"
#include "game/characters/player.h"
#include "game/characters/tuch_damage_character.h"
#include "game/combat/levels.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/load_screen.h"
#include "game/economy/show_start_level_menu.h"
#include "game/progress/ui_text_level.h"
#include "game/economy/wallet.h"
#include "game/presentation/repeat_background.h"

namespace game {

// ASSERT_TRUE needs a void function and returns from this one alone, so the calling test goes on
// after a null pointer is reported.
inline void ExpectInitialState() {
    EXPECT_EQ(Levels::BossLevelNumber, 0);
    EXPECT_EQ(Levels::StaticGetEndLevelCount, 0);
    EXPECT_TRUE(SpawnEnemy2::EnemyOnScene.empty());
    EXPECT_FALSE(SpawnEnemy2::isStartSpawn);
    EXPECT_TRUE(MobsCollision::isTeacher);
    EXPECT_EQ(Player::allCharactersDP, 0.0f);
    EXPECT_FALSE(Player::IsLevelUp);
    EXPECT_TRUE(Player::isCostUpdate);
    EXPECT_TRUE(Player::SpawnListcharacters.empty());
    EXPECT_TRUE(Player::PlayerCharacters.empty());
    EXPECT_EQ(Player::saveButtonNamber, 0);
    EXPECT_TRUE(ListCharacters::CharactersObject.empty());
    // Unset is the starting state here, which differs from a set but empty list.
    EXPECT_FALSE(ListCharacters::_characters.has_value());
    ASSERT_TRUE(ListCharacters::CharacterNumber);  // an empty list object, never none
    EXPECT_TRUE(ListCharacters::CharacterNumber->empty());
    ASSERT_TRUE(ListCharacters::CharacterLevelNumber);
    EXPECT_TRUE(ListCharacters::CharacterLevelNumber->empty());
    EXPECT_FALSE(ListCharacters::AllertLevelUp.HasListeners());
    EXPECT_EQ(ListCharacters::CostMult, 1);
    ASSERT_TRUE(ListCharacters::_saveFile);
    // Compared by content with a default record, since the pointer itself is expected to be set.
    EXPECT_TRUE(SameContent(*ListCharacters::_saveFile, SaveFileList{}));
    EXPECT_FALSE(ListCharacters::_saveFile->Coins);
    EXPECT_EQ(TuchDamageCharacter::DPS, 0.0f);
    EXPECT_FALSE(TuchDamageCharacter::isShot);
    EXPECT_FALSE(BaffDamageCharacter::isShot);
    EXPECT_TRUE(LoadScreen::isLoad);
    EXPECT_FALSE(LoadScreen::isStartSpawn);
    EXPECT_FALSE(LoadScreen::isEnable);
    EXPECT_FALSE(ShowStartLevelMenu::isLoad);
    EXPECT_TRUE(RepeatBackground::isMove);
    EXPECT_EQ(UiTextLevel::_staticLevelNumber, 0);
    EXPECT_EQ(UiTextLevel::_staticChapter, 1);
    EXPECT_EQ(Wallet::_receipts, 0);
}

}  // namespace game
