/*
 * Builds one string from the static fields under game::shared, in a fixed order and with one line
 * per field. Simple values and integer lists are written out in full. Other containers appear as a
 * count, and some handles just as set or unset. Equal texts therefore mean that these summaries
 * agree, not that the objects behind them are the same.
 */
#pragma once
// Every process-wide field of the game's register written out as text, so that two states of the
// process compare with one EXPECT_EQ and a difference shows which field differs. A field added to the
// register is added here too.
#include <sstream>
#include <string>
#include <vector>

#include "game/state/game_state.h"

namespace game {

// Reads the fields and changes none, so it can be called before and after a step and the two texts
// compared. The stream keeps its default format: flags appear as 0 or 1, and floats with six
// significant digits, so 0.5 is written as 0.5 and 1234567 as 1.23457e+06.
inline std::string SharedFieldsText() {
    std::ostringstream out;
    // Writes a list with its values: 3 and 7 give "[ 3 7 ]", and an empty list gives "[ ]".
    const auto list = [&](const char* name, const IntList& values) {
        out << name << " = ";
        // A missing list must read differently from an empty one, and it has to be handled before
        // the loop dereferences it.
        if (!values) {
            out << "none\n";
            return;
        }
        out << "[";
        for (int32_t v : *values) out << ' ' << v;
        out << " ]\n";
    };
    // Counts stand in for the objects of a container, so swapping one enemy for another leaves the
    // text as it was, while adding one changes it.
    out << "Levels.BossLevelNumber = " << shared::Levels::BossLevelNumber << '\n'
        << "Levels.StaticGetEndLevelCount = " << shared::Levels::StaticGetEndLevelCount << '\n'
        << "SpawnEnemy2.EnemyOnScene: " << shared::SpawnEnemy2::EnemyOnScene.size() << " entries\n"
        << "SpawnEnemy2.isStartSpawn = " << shared::SpawnEnemy2::isStartSpawn << '\n'
        << "MobsCollision.isTeacher = " << shared::MobsCollision::isTeacher << '\n'
        << "Player.allCharactersDP = " << shared::Player::allCharactersDP << '\n'
        << "Player.IsLevelUp = " << shared::Player::IsLevelUp << '\n'
        << "Player.isCostUpdate = " << shared::Player::isCostUpdate << '\n'
        << "Player.SpawnListcharacters: " << shared::Player::SpawnListcharacters.size() << " entries\n"
        << "Player.PlayerCharacters: " << shared::Player::PlayerCharacters.size() << " entries\n"
        << "Player.saveButtonNamber = " << shared::Player::saveButtonNamber << '\n'
        << "ListCharacters.CharactersObject: " << shared::ListCharacters::CharactersObject.size() << " entries\n"
        << "ListCharacters._characters: "
        << (shared::ListCharacters::_characters ? std::to_string(shared::ListCharacters::_characters->size()) + " entries" : "none")
        << '\n';
    // The helper writes to the same stream, so these two calls stand between the chained
    // statements to keep the lines in order.
    list("ListCharacters.CharacterNumber", shared::ListCharacters::CharacterNumber);
    list("ListCharacters.CharacterLevelNumber", shared::ListCharacters::CharacterLevelNumber);
    // For the save record the null test comes first, because SameContent needs a record to
    // compare. The result is one of three words for none, empty or filled, so two different filled
    // records read the same.
    out << "ListCharacters.AllertLevelUp has listeners = " << shared::ListCharacters::AllertLevelUp.HasListeners() << '\n'
        << "ListCharacters.CostMult = " << shared::ListCharacters::CostMult << '\n'
        << "ListCharacters._saveFile = "
        << (!shared::ListCharacters::_saveFile                                  ? "none"
            : SameContent(*shared::ListCharacters::_saveFile, SaveFileList{}) ? "an empty record"
                                                                      : "a filled record")
        << '\n'
        << "TuchDamageCharacter.DPS = " << shared::TuchDamageCharacter::DPS << '\n'
        << "TuchDamageCharacter.isShot = " << shared::TuchDamageCharacter::isShot << '\n'
        << "BaffDamageCharacter.isShot = " << shared::BaffDamageCharacter::isShot << '\n'
        << "AnimatorHumans.shotEffectLogged = " << shared::AnimatorHumans::shotEffectLogged << '\n'
        << "LoadScreen.isLoad = " << shared::LoadScreen::isLoad << '\n'
        << "LoadScreen.isStartSpawn = " << shared::LoadScreen::isStartSpawn << '\n'
        << "LoadScreen.isEnable = " << shared::LoadScreen::isEnable << '\n'
        << "ShowStartLevelMenu.isLoad = " << shared::ShowStartLevelMenu::isLoad << '\n'
        << "UiTextLevel._staticLevelNumber = " << shared::UiTextLevel::_staticLevelNumber << '\n'
        << "UiTextLevel._staticChapter = " << shared::UiTextLevel::_staticChapter << '\n'
        << "Gold.flightTarget = " << (shared::Gold::flightTarget.scene() ? "looked up" : "none") << '\n'
        << "Gold.flightTargetFrame = " << shared::Gold::flightTargetFrame << '\n'
        << "Wallet._receipts = " << shared::Wallet::_receipts << '\n'
        << "SaveAndLoad.restoreFailureLogged = " << shared::SaveAndLoad::restoreFailureLogged << '\n'
        << "SaveAndLoad.loggedFolder = " << shared::SaveAndLoad::loggedFolder.string() << '\n'
        << "SaveAndLoad.trouble = " << static_cast<int>(shared::SaveAndLoad::trouble) << '\n'
        << "SaveAndLoad.restoredFrom = " << shared::SaveAndLoad::restoredFrom.ticks << ' '
        << shared::SaveAndLoad::restoredFrom.kind << '\n'
        << "SaveNotice.shown = " << shared::SaveNotice::shown << '\n'
        << "RepeatBackground.isMove = " << shared::RepeatBackground::isMove << '\n';
    return out.str();
}

}  // namespace game
