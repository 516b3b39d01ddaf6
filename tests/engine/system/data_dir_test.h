/*
 * Keeps tests that touch files or the environment apart from the user's real settings and from
 * each other. The environment is saved when the env member is built, before the constructor body
 * changes it, and put back after the destructor body has removed the folder.
 */
#pragma once
// A fixture with its own empty data folder, and a guard that puts environment variables back.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/system/data_folder.h"
#include "tests/support/engine_test.h"

namespace system_test {

class EnvGuard {
  public:
    explicit EnvGuard(std::vector<std::string> names) {
        for (auto& name : names) {
            const char* v = std::getenv(name.c_str());
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // An unset variable is kept as nullopt, which differs from one set to empty text.
            saved_.emplace_back(std::move(name), v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // Saves nothing itself: the name must be covered by a living guard to be restored.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class DataDirTest : public testing_support::EngineTest {
  protected:
    DataDirTest() {
        unsetenv("HOLDLINE_DATA_DIR");  // a developer's own setting would win over the test folder
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string tag = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& ch : tag)
            if (ch == '/') ch = '_';  // parameterised test names carry slashes
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        root = std::filesystem::temp_directory_path() /
               ("holdline-system-" + std::to_string(getpid()) + "-" + tag);
        std::filesystem::remove_all(root);
        // Only named here, not created, so tests can check whether the code under test makes it.
        dir = root / "data";
        engine::DataFolder::SetDir(dir);
    }
    ~DataDirTest() override {
        // The error_code overload is used because a destructor must not throw.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static std::string ReadAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteAll(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    EnvGuard env{{"HOLDLINE_DATA_DIR", "XDG_DATA_HOME", "HOME"}};
    std::filesystem::path root, dir;
};

}  // namespace system_test
