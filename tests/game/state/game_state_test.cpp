/*
 * Checks the reset of the game's shared static fields from two sides. The first test moves those
 * fields off their starting values, calls ResetGameState and then applies ExpectInitialState, the
 * same check that another program runs at process start. The second reads the register's header as
 * plain text and looks up each declaration it recognises in SharedFieldsText.
 */
#include "game/state/game_state.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/game/state/initial_state.h"
#include "tests/game/state/shared_fields_text.h"

namespace game {
namespace {

// A field left at its initial value here would pass even if the reset skipped it, so a new field
// needs its own line before the call.
TEST(ResetGameState, RestoresEveryField) {
    Levels::BossLevelNumber = 2;
    Levels::StaticGetEndLevelCount = 40;
    SpawnEnemy2::EnemyOnScene.emplace_back();
    SpawnEnemy2::isStartSpawn = true;
    MobsCollision::isTeacher = false;
    Player::allCharactersDP = 12.5f;
    Player::IsLevelUp = true;
    Player::isCostUpdate = false;
    Player::SpawnListcharacters.emplace_back();
    Player::PlayerCharacters.emplace_back();
    Player::saveButtonNamber = 3;
    ListCharacters::CharactersObject.emplace_back();
    ListCharacters::_characters.emplace(2);
    // Keeps a handle to the same list, not a copy of its numbers, so the 4 pushed through it must
    // survive the reset; clearing the list in place would fail both checks at the end.
    const IntList oldNumbers = ListCharacters::CharacterNumber;
    oldNumbers->push_back(4);
    ListCharacters::CharacterLevelNumber->push_back(9);
    ListCharacters::AllertLevelUp.Add([](int32_t, float, float) {});
    ListCharacters::CostMult = 50;
    ListCharacters::_saveFile->Coins = MakeIntList({5});
    ListCharacters::_saveFile->LevelNumber = 3;
    TuchDamageCharacter::DPS = 7;
    TuchDamageCharacter::isShot = true;
    BaffDamageCharacter::isShot = true;
    LoadScreen::isLoad = false;
    LoadScreen::isStartSpawn = true;
    LoadScreen::isEnable = true;
    ShowStartLevelMenu::isLoad = true;
    RepeatBackground::isMove = false;
    UiTextLevel::_staticLevelNumber = 8;
    UiTextLevel::_staticChapter = 4;
    Wallet::_receipts = 77;

    ResetGameState();
    ExpectInitialState();
    EXPECT_NE(ListCharacters::CharacterNumber, oldNumbers) << "a new list, not the one an old record holds";
    EXPECT_EQ(*oldNumbers, std::vector<int32_t>{4});
}

// The comparison of a reset game with a fresh one sees only the fields the text names: every field the
// register declares must be there.
TEST(SharedFieldsText, NamesEveryFieldOfTheRegister) {
    // Located from this source's compiled-in path, so the source tree must be present when the
    // test runs.
    std::ifstream header(std::filesystem::path(__FILE__).parent_path() / "../../../game/state/game_state.h");
    ASSERT_TRUE(header.is_open());
    const std::string text = SharedFieldsText();
    const std::regex group(R"(^struct (\w+) \{)");
    // Captures the word just before the equals sign or the semicolon; the declaration must fit on
    // one line.
    const std::regex field(R"(^\s*static inline .*?\b(\w+)\s*(=.*)?;)");
    std::string owner, line;
    int fields = 0;
    while (std::getline(header, line)) {
        std::smatch m;
        if (std::regex_search(line, m, group)) {
            // Stays in force until the next struct line, so _receipts under Wallet is looked up as
            // "Wallet._receipts".
            owner = m[1];
        } else if (std::regex_search(line, m, field)) {
            ++fields;
            const std::string name = owner + "." + m[1].str();
            EXPECT_NE(text.find(name), std::string::npos) << name << " is missing from shared_fields_text.h";
        }
    }
    // Without this, a header that matches neither pattern would pass with nothing compared.
    EXPECT_GT(fields, 0) << "no field found in the register: has its layout changed?";
}

}  // namespace
}  // namespace game
