/*
 * Checks that float preferences survive a save and a restart, and that bad files or failed writes
 * lose as little as possible. Values live in memory until Save or a loss of focus writes them to
 * one JSON file, and they are read back after ResetForTests has dropped the memory. Tests
 * therefore set values, save, restart and read, or place a file by hand before the first read.
 * Warnings are checked through the captured log.
 */
#include "engine/system/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "tests/engine/system/data_dir_test.h"

namespace {

using engine::Preferences;

class PreferencesTest : public system_test::DataDirTest {
  protected:
    std::filesystem::path File() const { return dir / "preferences.json"; }
    // As at the next start of the game: the store in memory is gone, the file stays.
    static void Restart() { Preferences::ResetForTests(); }
    bool Warned() const {
        for (const auto& line : engine::Log::Captured())
            if (line.level == engine::LogLevel::Warning) return true;
        return false;
    }
};

TEST_F(PreferencesTest, FloatsSurviveASaveAndARestart) {
    EXPECT_FALSE(Preferences::HasKey("DPS"));
    EXPECT_EQ(Preferences::GetFloat("DPS", 7.5f), 7.5f);
    Preferences::SetFloat("DPS", 3.14f);
    Preferences::SetFloat("volume", 0.1f);
    Preferences::SetFloat("gone", 1.0f);
    Preferences::DeleteKey("gone");
    ASSERT_TRUE(Preferences::Save());
    // The expected 0.1f is widened to a double, about 0.10000000149, so the file must hold the
    // float's exact value and not a rounded 0.1.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(File())), nlohmann::json({{"DPS", 3.14f}, {"volume", 0.1f}}));

    Restart();
    EXPECT_TRUE(Preferences::HasKey("DPS"));
    EXPECT_EQ(Preferences::GetFloat("DPS"), 3.14f);  // exactly the float that was stored
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
    EXPECT_FALSE(Preferences::HasKey("gone"));
    EXPECT_FALSE(std::filesystem::exists(dir / "preferences.json.tmp"));
}

TEST_F(PreferencesTest, UnsavedChangesAreNotOnDisk) {
    Preferences::SetFloat("DPS", 2.0f);
    EXPECT_FALSE(std::filesystem::exists(File()));
    Restart();
    EXPECT_FALSE(Preferences::HasKey("DPS"));
}

TEST_F(PreferencesTest, ValuesJsonCannotHoldStillComeBack) {
    const float inf = std::numeric_limits<float>::infinity();
    // JSON numbers have no form for NaN or infinity, so these need another form in the file.
    Preferences::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Preferences::SetFloat("inf", inf);
    Preferences::SetFloat("-inf", -inf);
    Preferences::SetFloat("-0", -0.0f);
    Preferences::SetFloat("max", std::numeric_limits<float>::max());
    Preferences::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    ASSERT_TRUE(Preferences::Save());
    Restart();
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan")));
    EXPECT_EQ(Preferences::GetFloat("inf"), inf);
    EXPECT_EQ(Preferences::GetFloat("-inf"), -inf);
    // Minus zero equals zero, so only the sign bit tells them apart. The default of 1.0f has a
    // clear sign bit and would expose a missing key.
    EXPECT_TRUE(std::signbit(Preferences::GetFloat("-0", 1.0f)));
    EXPECT_EQ(Preferences::GetFloat("max"), std::numeric_limits<float>::max());
    EXPECT_EQ(Preferences::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
}

TEST_F(PreferencesTest, ChangingZeroToMinusZeroIsAChange) {
    Preferences::SetFloat("k", 0.0f);
    ASSERT_TRUE(Preferences::Save());
    // 0.0f == -0.0f is true, so a store that looks for changes with == would skip this value and
    // the next save would write nothing.
    Preferences::SetFloat("k", -0.0f);
    ASSERT_TRUE(Preferences::Save());
    Restart();
    EXPECT_TRUE(std::signbit(Preferences::GetFloat("k", 1.0f)));
}

TEST_F(PreferencesTest, ADamagedFileIsIgnoredWithAWarningAndReplacedAtTheNextSave) {
    // Holds text that is cut short, empty, not UTF-8 or followed by extra characters, and also
    // valid JSON whose top level is not an object.
    for (const char* damaged : {"{\"DPS\": 3", "", "[1, 2]", "3.5", "\xff\xfe{}", "{\"DPS\": 1} trailing"}) {
        SCOPED_TRACE(damaged);
        Restart();
        engine::Log::StartCapture();
        WriteAll(File(), damaged);
        // The default differs from the 3 and the 1 in the damaged texts, so a value salvaged from
        // them would show.
        EXPECT_EQ(Preferences::GetFloat("DPS", -1.0f), -1.0f);
        EXPECT_TRUE(Warned());
        Preferences::SetFloat("DPS", 4.0f);
        ASSERT_TRUE(Preferences::Save());
        Restart();
        EXPECT_EQ(Preferences::GetFloat("DPS"), 4.0f);
    }
}

// A pipe would block the start for ever and a huge file fill the memory: both are passed over. A pipe
// is not replaced by a save either.
TEST_F(PreferencesTest, APipeOrAnOversizedFileIsPassedOverWithAWarning) {
    std::filesystem::create_directories(dir);
    // The JSON is valid but padded with 2 << 20 = 2,097,152 spaces, so its size is the only reason
    // to pass it over.
    WriteAll(File(), "{\"DPS\": " + std::string(2 << 20, ' ') + "3}");
    EXPECT_EQ(Preferences::GetFloat("DPS", -1.0f), -1.0f);
    EXPECT_TRUE(Warned());

    std::filesystem::remove(File());
    // Opening a pipe for reading normally blocks until a writer appears, so a missing check would
    // hang the test here.
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    // Needed so that the file is looked at again; the store has already been loaded once.
    Restart();
    engine::Log::StartCapture();
    EXPECT_EQ(Preferences::GetFloat("DPS", -1.0f), -1.0f);
    EXPECT_TRUE(Warned());
    Preferences::SetFloat("DPS", 2.0f);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(std::filesystem::status(File()).type() == std::filesystem::file_type::fifo);
}

TEST_F(PreferencesTest, EntriesThatAreNotNumbersAreSkippedTheRestKept) {
    // One usable entry among three of other types. true must not be taken as 1, nor the text
    // "high" as a value for DPS.
    WriteAll(File(), R"({"DPS": "high", "volume": 0.5, "list": [1], "flag": true})");
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.5f);
    EXPECT_FALSE(Preferences::HasKey("DPS"));
    EXPECT_FALSE(Preferences::HasKey("flag"));
    EXPECT_TRUE(Warned());
}

TEST_F(PreferencesTest, NothingChangedWritesNothing) {
    EXPECT_TRUE(Preferences::Save());
    // Reading a missing key gives 0 and must not count as a change, or the next save would write a
    // file.
    EXPECT_EQ(Preferences::GetFloat("DPS"), 0.0f);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST_F(PreferencesTest, AFailedSaveKeepsTheChangesForTheNextTry) {
    WriteAll(root / "blocker", "");
    engine::DataFolder::SetDir(root / "blocker");  // a file where the folder should be
    Preferences::SetFloat("DPS", 9.0f);
    // The changes must stay marked as unsaved. Otherwise the second save would report success
    // without writing, and DPS would be missing after the restart.
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(Warned());
    engine::DataFolder::SetDir(dir);
    EXPECT_TRUE(Preferences::Save());
    Restart();
    EXPECT_EQ(Preferences::GetFloat("DPS"), 9.0f);
}

TEST_F(PreferencesTest, KeysThatAreNotUtf8DoNotBreakSaving) {
    // The byte 0xff never occurs in UTF-8, and the JSON library by default throws when it writes
    // such a string. Only the good key is checked afterwards; what becomes of this one is left
    // open.
    Preferences::SetFloat("bad\xff", 1.0f);
    Preferences::SetFloat("DPS", 2.0f);
    EXPECT_TRUE(Preferences::Save());
    Restart();
    EXPECT_EQ(Preferences::GetFloat("DPS"), 2.0f);
}

}  // namespace

namespace {

TEST_F(PreferencesTest, LosingFocusWritesChangedPreferencesAndOnlyThen) {
    const auto file = dir / engine::Preferences::kFileName;
    run->Focus(false);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed: nothing written";
    // Focus has to come back first so that the next loss is a real change.
    run->Focus(true);
    engine::Preferences::SetFloat("DPS", 12.5f);
    run->Focus(false);
    ASSERT_TRUE(std::filesystem::exists(file));
    engine::Preferences::ResetForTests();  // as after a restart
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("DPS"), 12.5f);
}

}  // namespace
