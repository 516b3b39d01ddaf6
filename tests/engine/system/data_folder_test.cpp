/*
 * Checks which folder the game keeps its data in, which names are accepted there, and how writes,
 * reads and failures behave. The tests call the static DataFolder functions, then look at the
 * disk, the returned values or the captured log. The folder depends on state shared by the whole
 * process, the environment variables and the folders set on DataFolder, so sources must be set
 * before a path is asked for.
 */
#include "engine/system/data_folder.h"

#include <gtest/gtest.h>

#include "tests/engine/system/data_dir_test.h"

namespace {

using engine::DataFolder;
using system_test::DataDirTest;
using system_test::EnvGuard;

// An env of nullopt stands for an absent variable, a different case from one set to an empty
// string; both must fall through to the next source.
struct DirCase {
    const char* label;
    std::optional<std::string> env, startup, xdg, home;
    std::string expected;
};

TEST_F(DataDirTest, FolderComesFromEnvironmentThenStartupThenXdgThenHome) {
    const DirCase cases[] = {
        {"environment beats the start-up folder", "/env/dir", "/opt/start", "/xdg", "/home/p", "/env/dir"},
        {"start-up folder (--data-dir)", std::nullopt, "/opt/start", "/xdg", "/home/p", "/opt/start"},
        {"empty environment counts as unset", "", "/opt/start", "/xdg", "/home/p", "/opt/start"},
        {"XDG data home", std::nullopt, std::nullopt, "/xdg", "/home/p", "/xdg/holdline"},
        {"relative XDG data home is ignored", std::nullopt, std::nullopt, "rel/xdg", "/home/p",
         "/home/p/.local/share/holdline"},
        {"home", std::nullopt, std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/holdline"},
    };
    for (const DirCase& c : cases) {
        SCOPED_TRACE(c.label);
        EnvGuard::Set("HOLDLINE_DATA_DIR", c.env);
        EnvGuard::Set("XDG_DATA_HOME", c.xdg);
        EnvGuard::Set("HOME", c.home);
        // A row without a start-up folder passes an empty path to clear the earlier one; otherwise
        // /opt/start from the third row would still win in the fourth, where /xdg/holdline is
        // expected.
        DataFolder::SetDir(c.startup.value_or(""));
        EXPECT_EQ(DataFolder::Dir(), std::filesystem::path(c.expected));
    }
}

TEST_F(DataDirTest, EnvironmentOverrideIsWhereFilesGo) {
    const auto other = root / "from-env";
    setenv("HOLDLINE_DATA_DIR", other.c_str(), 1);
    // The temporary stream closes at the end of the statement, so the file is on disk when the
    // next line looks for it.
    DataFolder::OpenWrite("/gamesave.data") << "x";
    EXPECT_TRUE(std::filesystem::is_regular_file(other / "gamesave.data"));
    EXPECT_FALSE(std::filesystem::exists(dir));
}

// The name a/../../x goes into a, back out and then above the folder, while a/.. and . lead to the
// folder itself, which is no file.
TEST_F(DataDirTest, NamesThatLeaveTheFolderAreRefused) {
    for (const char* name : {"", "/", "//gamesave.data", "..", "../x", "a/../../x", "a/..", ".", "./", "sub/",
                             "/../gamesave.data"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DataFolder::Path(name).has_value());
        EXPECT_FALSE(DataFolder::OpenWrite(name).is_open());
        EXPECT_FALSE(DataFolder::WriteAtomically(name, "x"));
        EXPECT_FALSE(DataFolder::Exists(name));
    }
    // The length is given because a plain literal would end at the zero byte and be tested as the
    // acceptable name "a".
    EXPECT_FALSE(DataFolder::Path(std::string_view("a\0b", 3)).has_value());
    EXPECT_FALSE(std::filesystem::exists(root / "x"));  // where "../x" from the data folder would land
    EXPECT_FALSE(std::filesystem::exists(dir));  // nothing was created for a refused name
}

TEST_F(DataDirTest, LeadingSlashAndSubfoldersStayInside) {
    EXPECT_EQ(DataFolder::Path("/gamesave.data"), dir / "gamesave.data");
    EXPECT_EQ(DataFolder::Path("gamesave.data"), dir / "gamesave.data");
    EXPECT_EQ(DataFolder::Path("slots/one.data"), dir / "slots/one.data");
}

TEST_F(DataDirTest, WriteCreatesTheFolderThenReadsBack) {
    EXPECT_FALSE(DataFolder::Exists("/gamesave.data"));
    EXPECT_FALSE(DataFolder::OpenRead("/gamesave.data").is_open());
    {
        auto out = DataFolder::OpenWrite("/gamesave.data");
        ASSERT_TRUE(out.is_open());
        // One zero byte, one 0x01 and six letters make 8; without the length the string would be
        // empty. The enclosing block closes the stream before the file is read.
        out << std::string("\x00\x01record", 8);
    }
    EXPECT_TRUE(DataFolder::Exists("/gamesave.data"));
    auto in = DataFolder::OpenRead("gamesave.data");
    const std::string back{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(back, std::string("\x00\x01record", 8));
}

TEST_F(DataDirTest, ADirectoryIsNotAnExistingFile) {
    std::filesystem::create_directories(dir / "gamesave.data");
    EXPECT_FALSE(DataFolder::Exists("gamesave.data"));
}

// InPlace writes from the first byte without truncating, so "ab" over ten digits leaves "23456789"
// behind it, and "new" then covers one digit more. The default mode truncates, leaving just "ab".
TEST_F(DataDirTest, ReplaceEmptiesTheFileInPlaceKeepsTheTail) {
    WriteAll(dir / "f", "0123456789");
    DataFolder::OpenWrite("f", DataFolder::WriteMode::InPlace) << "ab";
    EXPECT_EQ(ReadAll(dir / "f"), "ab23456789");
    DataFolder::OpenWrite("f", DataFolder::WriteMode::InPlace) << "new";
    EXPECT_EQ(ReadAll(dir / "f"), "new3456789");
    DataFolder::OpenWrite("g", DataFolder::WriteMode::InPlace) << "created";
    EXPECT_EQ(ReadAll(dir / "g"), "created");
    DataFolder::OpenWrite("f") << "ab";
    EXPECT_EQ(ReadAll(dir / "f"), "ab");
}

TEST_F(DataDirTest, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    // The old text is longer than the new, so a leftover tail would show.
    WriteAll(dir / "p.json", "old and longer");
    ASSERT_TRUE(DataFolder::WriteAtomically("p.json", "new"));
    EXPECT_EQ(ReadAll(dir / "p.json"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir / "p.json.tmp"));
}

TEST_F(DataDirTest, AnUnusableFolderFailsWithAWarning) {
    WriteAll(root / "plainfile", "");
    DataFolder::SetDir(root / "plainfile");  // a file where the folder should be
    EXPECT_FALSE(DataFolder::OpenWrite("gamesave.data").is_open());
    EXPECT_FALSE(DataFolder::WriteAtomically("gamesave.data", "x"));
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_EQ(engine::Log::Captured().back().level, engine::LogLevel::Warning);
}

}  // namespace

namespace {

TEST_F(DataDirTest, TheFolderTheCommandLineNamesBeatsTheEnvironment) {
    EnvGuard::Set("HOLDLINE_DATA_DIR", std::string("/env/dir"));
    DataFolder::SetDir("/opt/start");
    DataFolder::SetNamedDir("/named");
    EXPECT_EQ(DataFolder::Dir(), std::filesystem::path("/named"));
    // An empty path withdraws the named folder, and the environment wins again over the start-up
    // folder.
    DataFolder::SetNamedDir({});
    EXPECT_EQ(DataFolder::Dir(), std::filesystem::path("/env/dir"));
    DataFolder::SetNamedDir("/named");
    DataFolder::ResetForTests();
    EXPECT_EQ(DataFolder::Dir(), std::filesystem::path("/env/dir")) << "the reset forgets the named folder";
}

}  // namespace
