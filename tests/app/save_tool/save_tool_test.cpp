// Runs the holdline-save program as a player would, through a shell, and checks what it prints.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/model/save_file_io.h"
#include "game/model/save_format.h"

namespace {

namespace fs = std::filesystem;

// The status stays -1 unless the shell exited normally, a value no exit code can have.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Reads in binary, so that saves can be compared byte for byte. A file that cannot be opened gives
// an empty string, the same as an empty file.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each test gets its own new folder, and `save` names a file in it that does not exist until the
// test makes one.
class SaveToolTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "holdline-tool-XXXXXX").string();
        // mkdtemp writes the folder's final name over the X's, so it needs the string's own
        // writable buffer, and `dir` can be set only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        save = dir / "gamesave.data";
    }
    // This runs after a failed ASSERT in a test too, so the tests need no clean-up of their own.
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program with `input` as its standard input and returns its exit status and both
    // outputs. `args` goes into the command line as it is, for the shell to split into words, so a
    // path in it has to go through Quoted.
    ToolRun Tool(const std::string& args, const std::string& input = "") {
        { std::ofstream(dir / "stdin.txt", std::ios::binary) << input; }
        // The stream that wrote stdin.txt is closed by now, at the end of its own block; left
        // open, it could still hold the input in its buffer when the shell reads the file.
        const std::string cmd = std::string("'") + HOLDLINE_SAVE_TOOL + "' " + args + " < '" +
                                (dir / "stdin.txt").string() + "' > '" + (dir / "stdout.txt").string() +
                                "' 2> '" + (dir / "stderr.txt").string() + "'";
        ToolRun r;
        const int raw = std::system(cmd.c_str());
        // std::system returns a wait status, not an exit code: the code has to be taken out of it,
        // and is there only if the process exited by itself.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = ReadText(dir / "stdout.txt");
        r.err = ReadText(dir / "stderr.txt");
        return r;
    }
    // Single quotes keep spaces and other special characters from the shell; a path with a single
    // quote in it would break out of them.
    std::string Quoted(const fs::path& p) const { return "'" + p.string() + "'"; }

    fs::path dir, save;
};

// Spelled just as `show` prints a record, with the same key order and no spaces, so the round trip
// can be compared as text.
const std::string kRecord =
    R"({"CharacterNumber":[0,2,1],"CharacterLevelNumber":[12,3,40],"Coins":[5,250,999,1,0,0,7],)"
    R"("LevelNumber":4,"ChapterNumber":3,"oldTime":{"ticks":638400000000000000,"kind":2}})";

TEST_F(SaveToolTest, WritesAndShowsARecordAsOneLineOfJson) {
    const ToolRun w = Tool("write " + Quoted(save), kRecord);
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.out, "");

    // Read back with the game's own reader between the two runs: a mistake that `write` and `show`
    // shared would cancel out in the text and go unseen.
    const game::SaveReadResult read = game::ReadSaveFile(save);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.record->Coins, (std::vector<int32_t>{5, 250, 999, 1, 0, 0, 7}));
    EXPECT_EQ(read.record->oldTime, (game::DateTime{638400000000000000, 2}));

    const ToolRun s = Tool("show " + Quoted(save));
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out, kRecord + "\n");
    EXPECT_EQ(s.err, "");
}

TEST_F(SaveToolTest, ShowsAnAbsentListAsNull) {
    // Coins is never set and oldTime keeps its default, so the output tells an absent list (null)
    // from a default time (ticks 0, kind 0).
    game::SaveFileList r;
    r.CharacterNumber = game::MakeIntList({1});
    r.CharacterLevelNumber = game::MakeIntList({1});
    r.LevelNumber = 1;
    r.ChapterNumber = 1;
    ASSERT_TRUE(game::WriteSaveFileAtomic(save, r).ok);
    const ToolRun s = Tool("show " + Quoted(save));
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(
        s.out,
        R"({"CharacterNumber":[1],"CharacterLevelNumber":[1],"Coins":null,"LevelNumber":1,"ChapterNumber":1,)"
        R"("oldTime":{"ticks":0,"kind":0}})"
        "\n");
}

TEST_F(SaveToolTest, AFileItCannotReadGivesOneLineAndStatusOne) {
    for (const std::string& bytes : {std::string("not a save"), std::string()}) {
        std::ofstream(save, std::ios::binary | std::ios::trunc) << bytes;
        const ToolRun s = Tool("show " + Quoted(save));
        EXPECT_EQ(s.status, 1);
        EXPECT_EQ(s.out, "");
        // This has to come before the next check: on an empty string find gives npos, and size() -
        // 1 wraps round to the same value, so silence would pass as one line.
        ASSERT_FALSE(s.err.empty());
        // The first line break being the last character means exactly one line, and that it is
        // ended.
        EXPECT_EQ(s.err.find('\n'), s.err.size() - 1) << "one line: " << s.err;
    }
    const ToolRun missing = Tool("show " + Quoted(dir / "nothing.data"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;
}

TEST_F(SaveToolTest, BadInputWritesNothing) {
    // After three inputs that are no JSON object, each case spoils one thing in a record: oldTime
    // left out, a string among the numbers, 2147483648 (one past the largest int32_t), a level of
    // 1.5, negative ticks, kinds 7 and 3, and a key the record does not have.
    const std::string cases[] = {
        "{not json",
        "",
        "[1,2,3]",
        R"({"CharacterNumber":[1],"CharacterLevelNumber":[1],"Coins":[1],"LevelNumber":1,"ChapterNumber":1})",
        R"({"CharacterNumber":["a"],"CharacterLevelNumber":[1],"Coins":[1],"LevelNumber":1,"ChapterNumber":1,"oldTime":{"ticks":0,"kind":2}})",
        R"({"CharacterNumber":[1],"CharacterLevelNumber":[1],"Coins":[2147483648],"LevelNumber":1,"ChapterNumber":1,"oldTime":{"ticks":0,"kind":2}})",
        R"({"CharacterNumber":[1],"CharacterLevelNumber":[1],"Coins":[1],"LevelNumber":1.5,"ChapterNumber":1,"oldTime":{"ticks":0,"kind":2}})",
        R"({"CharacterNumber":[1],"CharacterLevelNumber":[1],"Coins":[1],"LevelNumber":1,"ChapterNumber":1,"oldTime":{"ticks":-1,"kind":2}})",
        R"({"CharacterNumber":[1],"CharacterLevelNumber":[1],"Coins":[1],"LevelNumber":1,"ChapterNumber":1,"oldTime":{"ticks":0,"kind":7}})",
        R"({"CharacterNumber":[1],"CharacterLevelNumber":[1],"Coins":[1],"LevelNumber":1,"ChapterNumber":1,"oldTime":{"ticks":0,"kind":3}})",
        R"({"CharacterNumber":[1],"CharacterLevelNumber":[1],"Coins":[1],"LevelNumber":1,"ChapterNumber":1,"oldTime":{"ticks":0,"kind":2},"Gems":5})",
    };
    for (const std::string& input : cases) {
        const ToolRun w = Tool("write " + Quoted(save), input);
        EXPECT_EQ(w.status, 1) << input;
        EXPECT_EQ(w.err.find('\n'), w.err.size() - 1) << "one line: " << w.err;
        // The save did not exist before the loop, so even an empty or half-written file would show
        // here.
        EXPECT_FALSE(fs::exists(save)) << input;
    }
}

TEST_F(SaveToolTest, RepairingASaveKeepsTheOldOneAsBackup) {
    ASSERT_EQ(Tool("write " + Quoted(save), kRecord).status, 0);
    const std::string before = ReadText(save);
    std::string fixed = kRecord;
    // The search text starts with the quote, so it cannot match inside "CharacterLevelNumber",
    // which comes earlier. 15 is the length of "LevelNumber":4 with its quotes, colon and digit.
    fixed.replace(fixed.find("\"LevelNumber\":4"), 15, "\"LevelNumber\":1");
    ASSERT_EQ(Tool("write " + Quoted(save), fixed).status, 0);
    // The first write had nothing to keep; the second moved the record with level 4 to the backup,
    // unchanged to the byte.
    EXPECT_EQ(ReadText(game::SaveBackupPath(save)), before);
    EXPECT_EQ(game::ReadSaveFile(save).record->LevelNumber, 1);

    // A broken edit leaves the file as it was.
    const std::string good = ReadText(save);
    const std::string backup = ReadText(game::SaveBackupPath(save));
    EXPECT_EQ(Tool("write " + Quoted(save), "{\"Coins\":").status, 1);
    EXPECT_EQ(ReadText(save), good);

    // So does a record larger than any reader takes: the good save is not pushed out to the backup.
    std::string huge = R"({"CharacterNumber":[],"CharacterLevelNumber":[],"Coins":[)";
    // Well-formed JSON with values in range, about 2.4 million characters of list, so its size is
    // the only reason to refuse it.
    for (int i = 0; i < 1200000; ++i) huge += i ? ",1" : "1";
    huge += R"(],"LevelNumber":1,"ChapterNumber":1,"oldTime":{"ticks":0,"kind":2}})";
    const ToolRun w = Tool("write " + Quoted(save), huge);
    EXPECT_EQ(w.status, 1);
    EXPECT_NE(w.err.find("larger than"), std::string::npos) << w.err;
    EXPECT_EQ(ReadText(save), good);
    // The save alone would not be enough to check: a tool that made the backup first and measured
    // afterwards would already have lost the older record.
    EXPECT_EQ(ReadText(game::SaveBackupPath(save)), backup);
}

TEST_F(SaveToolTest, WrongUsageExplainsItself) {
    // Status 2 stands for a wrong command line, apart from the 1 for a file or an input that is
    // refused.
    const ToolRun r = Tool("");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
    EXPECT_EQ(Tool("delete " + Quoted(save)).status, 2);
}

// A pipe given to `show` would block it for ever; a device given to `write` (as root) would be replaced
// by a regular file. Both are refused at once with one line.
TEST_F(SaveToolTest, PipesAndDevicesAreRefused) {
    const fs::path pipe = dir / "pipe.data";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const ToolRun s = Tool("show " + Quoted(pipe));
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.err.find("not a regular file"), std::string::npos) << s.err;

    const fs::path device = dir / "device.data";
    // The link gives a device inside the test's own folder, where replacing a file is allowed
    // without being root.
    fs::create_symlink("/dev/null", device);
    const ToolRun w = Tool("write " + Quoted(device), kRecord);
    EXPECT_EQ(w.status, 1);
    EXPECT_NE(w.err.find("is not a regular file"), std::string::npos) << w.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // The two checks catch different mistakes: a file renamed over the path would replace the
    // link, and one written where the link leads would replace the device itself.
    EXPECT_TRUE(fs::is_symlink(device));
}

}  // namespace
