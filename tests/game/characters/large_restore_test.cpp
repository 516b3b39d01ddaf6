// A saved purchase count of any size restores at once: the restore reaches the level without making
// each purchase, and it ends in the state the same purchases made one by one in play would leave.
#include <cstdlib>
#include <limits>

#include "engine/backend/headless/headless_runner.h"
#include "game/model/character_cost.h"
#include "tests/game/characters/characters_fixture.h"

namespace game {
namespace {

using characters_testing::CharactersTest;

constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

class LargeRestoreTest : public CharactersTest {
  protected:
    void WriteSave(std::vector<int32_t> numbers, std::vector<int32_t> counts) {
        SaveFileList record;
        record.CharacterNumber = MakeIntList(std::move(numbers));
        record.CharacterLevelNumber = MakeIntList(std::move(counts));
        record.Coins = MakeIntList({500});
        record.LevelNumber = 1;
        record.ChapterNumber = 1;
        LoadScreen::isStartSpawn = true;
        SaveAndLoad(dataDir).SaveGame(record);
        LoadScreen::isStartSpawn = false;
    }
    void ForgetSave() {
        for (const char* name : {"gamesave.data", "gamesave.data.bak"}) std::filesystem::remove(dataDir / name);
    }

    struct State {
        int32_t level;
        float dp;
        float total;
        GemAmount cost;
        int32_t savedCount;
    };
    State Of(int32_t buttonNumber) const {
        const Player& p = Character(buttonNumber);
        return {p.level, p._DP, Player::allCharactersDP, p._cost,
                (*ListCharacters::CharacterLevelNumber)[static_cast<size_t>(buttonNumber)]};
    }
};

// Below level 20, across the doubling, across the quadrupling, where the damage meets its ceiling,
// and far beyond it.
TEST_F(LargeRestoreTest, ARestoredCountEndsAsTheSamePurchasesInPlay) {
    for (int32_t count : {1, 19, 20, 21, 49, 50, 51, 52, 80, 150, 3000}) {
        SCOPED_TRACE("count " + std::to_string(count));
        WriteSave({0}, {count});
        LoadCharacters();
        run->Seconds(1.05);
        ASSERT_TRUE(LoadScreen::isEnable);
        const State restored = Of(0);

        Restart();
        ForgetSave();
        LoadCharacters();
        StartPlay();
        GemAmount fortune(40, 0);
        fortune.push_back(1);
        SetGems(fortune);
        Character(0).LevelUP(count);  // bought and paid level by level
        const State played = Of(0);
        ASSERT_EQ(played.level, count + 1);  // the wallet paid every one

        EXPECT_EQ(restored.level, played.level);
        EXPECT_EQ(restored.dp, played.dp);
        EXPECT_EQ(restored.total, played.total);
        EXPECT_EQ(restored.cost, played.cost);
        EXPECT_EQ(restored.savedCount, played.savedCount);
        Restart();
        ForgetSave();
    }
}

TEST_F(LargeRestoreTest, TheLargestCountsReachPlayOnTheScheduleOfASmallSave) {
    WriteSave({0, 1, 2, 3, 4}, {kLargest, kLargest, 100000, kLargest, kLargest});
    LoadCharacters();
    // One second before the first character, half a second for each further one: the restore adds
    // no frame of its own.
    const int scheduled = static_cast<int>((1.0 + 4 * 0.5) / engine::HeadlessRunner::kFrame) + 2;
    int frames = 0;
    while (!LoadScreen::isEnable && frames < scheduled) {
        run->Frame();
        ++frames;
    }
    ASSERT_TRUE(LoadScreen::isEnable) << "after " << frames << " frames";
    for (int32_t n : {0, 1, 3, 4}) {
        EXPECT_EQ(Character(n).level, Player::kMaxLevel) << n;
        EXPECT_EQ((*ListCharacters::CharacterLevelNumber)[static_cast<size_t>(n)], Player::kMaxLevel - 1) << n;
        EXPECT_EQ(Character(n)._DP, Player::kMaxDamage) << n;
    }
    EXPECT_EQ(Character(2).level, 100001);
    EXPECT_EQ((*ListCharacters::CharacterLevelNumber)[2], 100000);
    // Prices at such levels are the largest amount there is, and stay a number the wallet can compare.
    EXPECT_EQ(Character(2)._cost, character_cost::Receipts(Character(2)._baseCost, Character(2)._costMultiplie, 100000, 1));
    int warnings = 0;
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.level == engine::LogLevel::Warning && line.text.find("more than the last level allows") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 4);  // one for each count past the last level
    // Play goes on: a purchase at the last level buys nothing more and breaks nothing.
    LoadScreen::isLoad = false;
    LoadScreen::isStartSpawn = true;
    run->Seconds(0.2);
    Character(0).LevelUP(100);
    EXPECT_EQ(Character(0).level, Player::kMaxLevel);
}

}  // namespace
}  // namespace game
