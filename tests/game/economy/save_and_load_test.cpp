#include "game/economy/save_and_load.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/system/log.h"
#include "game/economy/save_file_io.h"
#include "game/economy/save_format.h"
#include "game/state/game_state.h"
#include "game/economy/load_screen.h"

namespace game {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void PutBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

SaveFileList Record(int32_t level, std::vector<int32_t> coins) {
    SaveFileList r;
    r.CharacterNumber = MakeIntList({0, 1});
    r.CharacterLevelNumber = MakeIntList({5, 2});
    r.Coins = MakeIntList(std::move(coins));
    r.LevelNumber = level;
    r.ChapterNumber = 1;
    r.oldTime = {638000000000000000, DateTime::kLocal};
    return r;
}

class SaveAndLoadTest : public testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        std::string pattern = (fs::temp_directory_path() / "holdline-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        saves.SetDataFolder(folder);
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::ResetForTests();
        fs::remove_all(folder);
        ResetGameState();
    }
    bool Warned(const std::string& part) const {
        for (const engine::LogLine& line : engine::Log::Captured())
            if (line.level == engine::LogLevel::Warning && line.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    fs::path folder;
    SaveAndLoad saves;
};

TEST_F(SaveAndLoadTest, NoFileMeansANewGame) {
    EXPECT_EQ(saves.LoadGame(), nullptr);
}

TEST_F(SaveAndLoadTest, NothingIsSavedBeforePlayStarts) {
    saves.SaveGame(Record(3, {1}));
    EXPECT_FALSE(fs::exists(saves.SavePath()));
    EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(SaveAndLoadTest, SavesAndLoadsAFreshRecordEachTime) {
    LoadScreen::isStartSpawn = true;
    const SaveFileList written = Record(3, {250, 4});
    saves.SaveGame(written);
    EXPECT_TRUE(engine::Log::Contains(folder.string()));
    EXPECT_EQ(saves.SavePath(), folder / "gamesave.data");

    const auto first = saves.LoadGame();
    const auto second = saves.LoadGame();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(SameContent(*first, written));
    first->Coins->push_back(9);
    EXPECT_EQ(*second->Coins, (std::vector<int32_t>{250, 4})) << "each load is an independent copy";
}

TEST_F(SaveAndLoadTest, AShorterSaveReplacesTheWholeFileAndKeepsTheOldOneAsBackup) {
    LoadScreen::isStartSpawn = true;
    saves.SaveGame(Record(4, std::vector<int32_t>(40, 7)));
    const std::vector<uint8_t> older = FileBytes(saves.SavePath());
    saves.SaveGame(Record(5, {1}));

    const std::vector<uint8_t> newer = WriteSaveFileBytes(Record(5, {1}));
    EXPECT_EQ(FileBytes(saves.SavePath()), newer) << "no tail of the older save is left behind";
    EXPECT_EQ(FileBytes(SaveBackupPath(saves.SavePath())), older);
    EXPECT_FALSE(fs::exists(folder / "gamesave.data.tmp"));
}

TEST_F(SaveAndLoadTest, ADamagedSaveFallsBackToTheBackup) {
    LoadScreen::isStartSpawn = true;
    saves.SaveGame(Record(2, {10}));
    saves.SaveGame(Record(3, {20}));
    PutBytes(saves.SavePath(), {0, 1, 2, 3});  // torn by something outside the game

    const auto loaded = saves.LoadGame();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SameContent(*loaded, Record(2, {10})));
    EXPECT_TRUE(Warned("loaded the backup"));
    EXPECT_EQ(FileBytes(folder / "gamesave.data.damaged"), (std::vector<uint8_t>{0, 1, 2, 3}));

    // The backup was put back in place: later reads agree without further warnings.
    engine::Log::StartCapture();
    const auto again = saves.LoadGame();
    ASSERT_TRUE(again);
    EXPECT_TRUE(SameContent(*again, Record(2, {10})));
    EXPECT_FALSE(Warned("unreadable"));
}

TEST_F(SaveAndLoadTest, AnUnreadableSaveWithoutBackupIsMovedAsideAndTheGameStartsAnew) {
    PutBytes(saves.SavePath(), {'j', 'u', 'n', 'k'});
    EXPECT_EQ(saves.LoadGame(), nullptr);
    EXPECT_TRUE(Warned("starting a new game"));
    EXPECT_FALSE(fs::exists(saves.SavePath()));
    EXPECT_TRUE(fs::exists(folder / "gamesave.data.damaged"));

    // A second damaged file never overwrites the first one kept aside.
    PutBytes(saves.SavePath(), {'m', 'o', 'r', 'e'});
    EXPECT_EQ(saves.LoadGame(), nullptr);
    EXPECT_EQ(FileBytes(folder / "gamesave.data.damaged"), (std::vector<uint8_t>{'j', 'u', 'n', 'k'}));
    EXPECT_EQ(FileBytes(folder / "gamesave.data.damaged-2"), (std::vector<uint8_t>{'m', 'o', 'r', 'e'}));
}

TEST_F(SaveAndLoadTest, ADamagedSaveDoesNotReplaceAGoodBackup) {
    LoadScreen::isStartSpawn = true;
    saves.SaveGame(Record(2, {10}));
    saves.SaveGame(Record(3, {20}));  // backup: level 2
    PutBytes(saves.SavePath(), {0xFF});
    saves.SaveGame(Record(4, {30}));
    EXPECT_TRUE(SameContent(*ReadSaveFile(SaveBackupPath(saves.SavePath())).record, Record(2, {10})));
    EXPECT_TRUE(SameContent(*saves.LoadGame(), Record(4, {30})));
}

TEST_F(SaveAndLoadTest, AFailedWriteKeepsTheOldFileAndWarns) {
    LoadScreen::isStartSpawn = true;
    saves.SaveGame(Record(2, {10}));
    const std::vector<uint8_t> before = FileBytes(saves.SavePath());
    fs::create_directory(folder / "gamesave.data.tmp");  // the temporary file cannot be created
    saves.SaveGame(Record(3, {20}));
    EXPECT_EQ(FileBytes(saves.SavePath()), before);
    EXPECT_TRUE(Warned("Game not saved"));
}

TEST_F(SaveAndLoadTest, AMissingDataFolderIsCreated) {
    LoadScreen::isStartSpawn = true;
    saves.SetDataFolder(folder / "deep" / "er");
    saves.SaveGame(Record(2, {10}));
    ASSERT_TRUE(saves.LoadGame());
}

TEST_F(SaveAndLoadTest, AbsentListsLoadAsEmptyLists) {
    SaveFileList r = Record(1, {});
    r.Coins = nullptr;
    r.CharacterNumber = nullptr;
    ASSERT_TRUE(WriteSaveFileAtomic(saves.SavePath(), r).ok);
    const auto loaded = saves.LoadGame();
    ASSERT_TRUE(loaded && loaded->Coins && loaded->CharacterNumber && loaded->CharacterLevelNumber);
    EXPECT_TRUE(loaded->Coins->empty());
    EXPECT_EQ(*loaded->CharacterLevelNumber, (std::vector<int32_t>{5, 2}));
}

TEST_F(SaveAndLoadTest, ARecordWithAnImpossibleTimeIsNotWritten) {
    SaveFileList r = Record(1, {});
    r.oldTime.ticks = -5;
    const SaveWriteResult result = WriteSaveFileAtomic(saves.SavePath(), r);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(fs::exists(saves.SavePath()));
}

}  // namespace
}  // namespace game
