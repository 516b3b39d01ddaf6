/*
 * Checks saving and loading against real files in a temporary folder, through SaveAndLoad and the
 * file functions WriteSaveFileAtomic and ReadSaveFile. A save replaces the old file whole and
 * keeps a readable predecessor as the backup; a load falls back to that backup when the save is
 * missing or damaged. SaveGame writes nothing until LoadScreen::isStartSpawn is set, so tests that
 * call it to write set the flag first, and must set it again after ResetGameState. Warnings are
 * checked through the captured log, and failing disks are imitated with a limit on file size.
 */
#include "game/economy/save_and_load.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/system/log.h"
#include "game/economy/load_screen.h"
#include "game/model/save_file_io.h"
#include "game/model/save_format.h"
#include "game/state/game_state.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Reads the raw bytes without newline translation. A file that cannot be opened gives an empty
// vector, so a comparison with expected content fails instead of throwing.
std::vector<uint8_t> FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Writes straight to the path, past the save code, so it makes no backup or temporary file. Tests
// use it to plant damaged saves and leftovers.
void PutBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Two calls with the same arguments give equal content, so a test can rebuild the record it
// expects. Level and coins are what tell one save from another; everything else is fixed.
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

// While it lives, no file of this process grows past `bytes`: a full disk, as far as writes can tell.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is
        // ignored, the write fails with an error that the save code can handle.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        // The handler comes back after the limit, so no write can meet the low limit while the
        // signal is able to end the process.
        std::signal(SIGXFSZ, old_handler_);
    }
    // A copy would restore the old limit when it is destroyed, while the first object is still
    // meant to hold the low one.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

class SaveAndLoadTest : public testing::Test {
  protected:
    void SetUp() override {
        // Game state is static and outlives a test, so it is reset both before and after each one.
        ResetGameState();
        // mkdtemp writes the chosen name over the X characters, so it needs a string that can be
        // changed, and the string then holds the real path.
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
    bool Warned(const std::string& part) const { return WarningsSaying(part) > 0; }
    int WarningsSaying(const std::string& part) const {
        int n = 0;
        for (const engine::LogLine& line : engine::Log::Captured())
            n += line.level == engine::LogLevel::Warning && line.text.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to be compared with a
        // written list.
        std::sort(names.begin(), names.end());
        return names;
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
    // A save refused this early is silent: it leaves neither a file nor a line in the log.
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
    // The lists are held through pointers, so a list shared between two loads would show the added
    // 9 in the second one as well.
    first->Coins->push_back(9);
    EXPECT_EQ(*second->Coins, (std::vector<int32_t>{250, 4})) << "each load is an independent copy";
}

TEST_F(SaveAndLoadTest, TheDataFolderIsNamedAtTheFirstSaveOfARunAndWhenItChanges) {
    LoadScreen::isStartSpawn = true;
    const auto namings = [](const fs::path& dir) {
        return std::count_if(engine::Log::Captured().begin(), engine::Log::Captured().end(),
                             [&](const engine::LogLine& l) { return l.text == dir.string(); });
    };
    for (int level = 1; level <= 3; ++level) saves.SaveGame(Record(level, {1}));
    EXPECT_EQ(namings(folder), 1);
    const fs::path other = folder / "other";
    fs::create_directories(other);
    // A second object with its own folder: the change of folder is logged at its first save and
    // not at its second.
    SaveAndLoad elsewhere(other);
    elsewhere.SaveGame(Record(4, {1}));
    elsewhere.SaveGame(Record(5, {1}));
    EXPECT_EQ(namings(other), 1);
    ResetGameState();  // as a new run does
    LoadScreen::isStartSpawn = true;
    // The folder is the one used at the start, but the reset began a new run, so it is named again
    // and the count goes from 1 to 2.
    saves.SaveGame(Record(6, {1}));
    EXPECT_EQ(namings(folder), 2);
}

TEST_F(SaveAndLoadTest, AShorterSaveReplacesTheWholeFileAndKeepsTheOldOneAsBackup) {
    LoadScreen::isStartSpawn = true;
    // Forty coins make this file longer than the next one, so overwriting it in place would leave
    // old bytes at the end.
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
    // The damaged bytes are kept under another name, so putting the backup in place does not
    // destroy them.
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
    // The name with -2 is taken because the first one is in use, so both damaged files survive
    // with their own content.
    EXPECT_EQ(FileBytes(folder / "gamesave.data.damaged-2"), (std::vector<uint8_t>{'m', 'o', 'r', 'e'}));
}

TEST_F(SaveAndLoadTest, ADamagedSaveDoesNotReplaceAGoodBackup) {
    LoadScreen::isStartSpawn = true;
    saves.SaveGame(Record(2, {10}));
    saves.SaveGame(Record(3, {20}));  // backup: level 2
    PutBytes(saves.SavePath(), {0xFF});
    // At this moment the save on disk is a single unreadable byte. Turning it into the backup
    // would lose level 2, the last good state, so the backup must stay as it is while level 4
    // becomes the save.
    saves.SaveGame(Record(4, {30}));
    EXPECT_TRUE(SameContent(*ReadSaveFile(SaveBackupPath(saves.SavePath())).record, Record(2, {10})));
    EXPECT_TRUE(SameContent(*saves.LoadGame(), Record(4, {30})));
}

TEST_F(SaveAndLoadTest, AFailedWriteKeepsTheOldFileAndWarns) {
    LoadScreen::isStartSpawn = true;
    saves.SaveGame(Record(2, {10}));
    const std::vector<uint8_t> before = FileBytes(saves.SavePath());
    {
        const FileSizeLimit full(64);  // the temporary file cannot be written
        saves.SaveGame(Record(3, {20}));
    }
    // The inner block has lifted the limit by now. The old save must match byte for byte, which
    // shows that the failed write never touched it.
    EXPECT_EQ(FileBytes(saves.SavePath()), before);
    EXPECT_TRUE(Warned("Game not saved"));
    // The list also shows that no backup was made: a failed save leaves the folder exactly as the
    // first save did.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"gamesave.data"})) << "no temporary file is left behind";
}

// A good backup is the save whenever the save itself is gone: deleted, or a link to nothing.
TEST_F(SaveAndLoadTest, AMissingSaveOrALinkToNothingLoadsTheBackupAndPutsItBack) {
    // Both cases run in the same folder, so each turn ends by removing its files and starting a
    // new capture. Otherwise the second turn could pass on the warning of the first.
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to nothing" : "no file");
        LoadScreen::isStartSpawn = true;
        saves.SaveGame(Record(2, {10}));
        saves.SaveGame(Record(3, {20}));  // backup: level 2
        fs::remove(saves.SavePath());
        if (dangling) fs::create_symlink(folder / "gone" / "save", saves.SavePath());
        // The folder is made but not the file in it. The link therefore still leads nowhere, while
        // the restore has a place to write its target.
        fs::create_directories(folder / "gone");

        const auto loaded = saves.LoadGame();
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(SameContent(*loaded, Record(2, {10})));
        EXPECT_TRUE(Warned("Save file missing; loaded the backup"));
        ASSERT_TRUE(ReadSaveFile(saves.SavePath())) << "put back in place";
        // In the plain case a regular file must appear. In the other case the link must survive,
        // with the restored save behind it.
        EXPECT_EQ(fs::is_symlink(saves.SavePath()), dangling) << "written through the link";
        fs::remove_all(folder / "gone");
        // Removing a link removes the link itself and not its target, so this works for both
        // cases.
        fs::remove(saves.SavePath());
        fs::remove(SaveBackupPath(saves.SavePath()));
        engine::Log::StartCapture();
    }
}

// With the disk full the backup still loads, every time it is asked for, and the failed restore is
// said once, not once per reader at start-up.
TEST_F(SaveAndLoadTest, AFailedRestoreOfTheBackupIsLoggedOnce) {
    LoadScreen::isStartSpawn = true;
    saves.SaveGame(Record(2, {10}));
    saves.SaveGame(Record(3, {20}));
    fs::remove(saves.SavePath());
    // The limit lasts until the end of the test, so the restore cannot succeed in any of the four
    // loads. Each must still return the backup's record.
    const FileSizeLimit full(64);
    for (int reader = 0; reader < 4; ++reader) {
        const auto loaded = saves.LoadGame();
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(SameContent(*loaded, Record(2, {10})));
    }
    EXPECT_EQ(WarningsSaying("Could not put the backup back in place of the save file"), 1);
}

// The save may be a link (to a synced folder, say): saves go to the link's target, which is replaced
// atomically in its own folder, and the link stays a link.
TEST_F(SaveAndLoadTest, ASaveThatIsALinkIsWrittenThroughTheLink) {
    LoadScreen::isStartSpawn = true;
    fs::create_directories(folder / "elsewhere");
    const fs::path target = folder / "elsewhere" / "real.data";
    // Written with the file function directly, so the target exists before the link to it is made.
    ASSERT_TRUE(WriteSaveFileAtomic(target, Record(1, {5})).ok);
    // A relative link is resolved from the folder that holds the link, not from the working
    // directory, and the save code has to do the same.
    fs::create_symlink("elsewhere/real.data", saves.SavePath());  // relative, as links often are

    saves.SaveGame(Record(7, {70}));
    EXPECT_TRUE(fs::is_symlink(saves.SavePath()));
    EXPECT_TRUE(SameContent(*ReadSaveFile(target).record, Record(7, {70})));
    EXPECT_TRUE(SameContent(*saves.LoadGame(), Record(7, {70})));
    // This covers the backup as well: nothing except the save itself may appear in the target's
    // folder.
    for (const auto& e : fs::directory_iterator(folder / "elsewhere"))
        EXPECT_EQ(e.path().filename(), "real.data") << "no temporary file is left behind";
}

// Only regular files are read or replaced: a pipe would block the reader for ever, and a rename over a
// device (as root) would put a file in its place.
TEST_F(SaveAndLoadTest, PipesDevicesAndFoldersAreNeitherReadNorReplaced) {
    const fs::path pipe = folder / "pipe.data";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path link_to_device = folder / "null.data";
    fs::create_symlink("/dev/null", link_to_device);
    fs::create_directory(folder / "folder.data");
    // The device is tried both directly and through a link, since a check of the link alone would
    // not show what it leads to.
    for (const fs::path& p : {pipe, link_to_device, fs::path("/dev/null"), folder / "folder.data"}) {
        SCOPED_TRACE(p.string());
        const SaveReadResult read = ReadSaveFile(p);  // returns at once, even for the pipe
        EXPECT_FALSE(read);
        EXPECT_NE(read.error.find("not a regular file"), std::string::npos) << read.error;
        const SaveWriteResult written = WriteSaveFileAtomic(p, Record(1, {}));
        EXPECT_FALSE(written.ok);
        EXPECT_NE(written.error.find("is not a regular file"), std::string::npos) << written.error;
    }
    // After the refused writes each path must still be what it was. stat reports the type of the
    // file, so a pipe or device replaced by a regular file would show here.
    struct stat st {};
    ASSERT_EQ(::stat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(fs::is_symlink(link_to_device));
    EXPECT_FALSE(fs::exists(SaveBackupPath(pipe)));
}

// Two writers at once each write a temporary file of their own; a temporary file left by a writer that
// was killed is cleared away by the next save.
TEST_F(SaveAndLoadTest, WritersNeverShareATemporaryFileAndStaleOnesAreRemoved) {
    const fs::path save = saves.SavePath();
    // The child exits at once and is waited for, since an ended process keeps its id in the
    // process table until its parent collects it. The id then stands for a writer that is gone,
    // and goes into the name of the leftover file below.
    const pid_t gone = [] {
        const pid_t child = ::fork();
        // _exit leaves without running the exit handlers and buffered output that the child
        // inherited from the test process.
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;  // a process that no longer runs
    }();
    PutBytes(folder / ("gamesave.data.tmp-" + std::to_string(gone) + "-AbC123"), {1, 2});
    PutBytes(folder / "gamesave.data.tmp", {3});  // the fixed name earlier versions used

    constexpr int kWriters = 4;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        if (child == 0) {
            bool all = true;
            // The write stands before "&& all", so it is still carried out after an earlier one
            // has failed. The levels differ between writers: writer 2 in its last turn writes 2 *
            // 100 + 24 = 224.
            for (int i = 0; i < 25; ++i) all = WriteSaveFileAtomic(save, Record(w * 100 + i, {i})).ok && all;
            ::_exit(all ? 0 : 1);
        }
        writers.push_back(child);
    }
    for (pid_t child : writers) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }
    // Which of the 100 records won depends on timing, so the test asks only that the file is whole
    // and readable.
    ASSERT_TRUE(ReadSaveFile(save));
    // Both planted leftovers and the writers' own temporary files must be gone, leaving the save
    // and its backup.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"gamesave.data", "gamesave.data.bak"}));
}

TEST_F(SaveAndLoadTest, AMissingDataFolderIsCreated) {
    LoadScreen::isStartSpawn = true;
    // Two levels are missing, so creating just the last folder would not be enough.
    saves.SetDataFolder(folder / "deep" / "er");
    saves.SaveGame(Record(2, {10}));
    ASSERT_TRUE(saves.LoadGame());
}

TEST_F(SaveAndLoadTest, AbsentListsLoadAsEmptyLists) {
    SaveFileList r = Record(1, {});
    // A null list is not the same as the empty one Record made. Both must load as a list that
    // exists, so readers need no null check.
    r.Coins = nullptr;
    r.CharacterNumber = nullptr;
    ASSERT_TRUE(WriteSaveFileAtomic(saves.SavePath(), r).ok);
    const auto loaded = saves.LoadGame();
    ASSERT_TRUE(loaded && loaded->Coins && loaded->CharacterNumber && loaded->CharacterLevelNumber);
    EXPECT_TRUE(loaded->Coins->empty());
    // The list that was present keeps its values, so the absent ones before and after it do not
    // shift what is read.
    EXPECT_EQ(*loaded->CharacterLevelNumber, (std::vector<int32_t>{5, 2}));
}

TEST_F(SaveAndLoadTest, ARecordWithAnImpossibleTimeIsNotWritten) {
    SaveFileList r = Record(1, {});
    // Negative ticks are refused before any save file appears, and the caller learns of it from
    // the result.
    r.oldTime.ticks = -5;
    const SaveWriteResult result = WriteSaveFileAtomic(saves.SavePath(), r);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(fs::exists(saves.SavePath()));
}

}  // namespace
}  // namespace game
