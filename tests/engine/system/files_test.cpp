/*
 * Checks that engine::Files::ReadRegular hands back a file's whole contents as bytes, or refuses a
 * file above the caller's limit and says why. The fixture gives each test a scratch folder for
 * files of chosen sizes, while the last test reads from /proc, where the reported size is of no
 * use.
 */
#include "engine/system/files.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class ReadRegular : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder,
        // which TearDown deletes.
        dir_ = fs::temp_directory_path() / ("holdline-files-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path file = dir_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    fs::path dir_;
};

// The limit is inclusive: 4096 bytes pass and 4097 fail.
TEST_F(ReadRegular, ReadsEveryByteUpToTheLimitAndRefusesOneMore) {
    constexpr size_t kLimit = 4096;
    struct Case {
        size_t size;
        bool ok;
    } cases[] = {{0, true}, {1, true}, {889, true}, {kLimit - 1, true}, {kLimit, true}, {kLimit + 1, false},
                 {3 * kLimit, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string bytes(c.size, '\0');
        // The repeating alphabet makes lost or shifted bytes show up in the comparison.
        for (size_t i = 0; i < c.size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
        // Starting with three stale bytes proves that the result replaces the contents: the empty
        // file must leave the vector empty.
        std::vector<uint8_t> out{1, 2, 3};
        std::string error;
        EXPECT_EQ(engine::Files::ReadRegular(Write("f", bytes), kLimit, out, error), c.ok) << error;
        if (c.ok) EXPECT_EQ(std::string(out.begin(), out.end()), bytes);
        else EXPECT_NE(error.find("larger than 4096"), std::string::npos) << error;
    }
}

TEST_F(ReadRegular, ReadsAFileWhoseSizeIsNotKnownBeforeItIsRead) {
    // /proc files claim a size of 0 and hold more: reading must not stop at what the size said.
    std::vector<uint8_t> out;
    std::string error;
    ASSERT_TRUE(engine::Files::ReadRegular("/proc/self/status", 1 << 20, out, error)) << error;
    const std::string text(out.begin(), out.end());
    EXPECT_GT(text.size(), 512u);
    EXPECT_NE(text.find("VmHWM:"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    // And the limit holds there too.
    EXPECT_FALSE(engine::Files::ReadRegular("/proc/self/status", 64, out, error));
}

}  // namespace
