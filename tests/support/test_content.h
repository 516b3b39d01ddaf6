/*
 * Construction empties a per-test folder under the system temp directory and points
 * engine::Content at it, the helpers fill it through Write(), and destruction deletes it.
 */
#pragma once
// A throwaway content folder for one test: sprites as bare PNG headers, animation tables, a catalogue.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/system/content.h"
#include "tests/support/png_header.h"

namespace testing_support {

class TestContent {
  public:
    TestContent() {
        // Null when no test is running, so create the object inside a test or its fixture.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("holdline_content_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Content::SetDir(dir_);
    }
    ~TestContent() {
        // Without the error code, a failed removal would throw out of the destructor and end the
        // program.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would share the path, and the first one destroyed would delete the other's folder.
    TestContent(const TestContent&) = delete;
    TestContent& operator=(const TestContent&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    void Write(const std::string& relative, const std::string& bytes) {
        const auto path = dir_ / relative;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps the PNG signature's newline bytes unchanged; the temporary stream
        // closes at the end of this statement.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string PngHeader(uint32_t w, uint32_t h) { return testing_support::PngHeader(w, h); }
    void Sprite(const std::string& id, uint32_t w, uint32_t h) {
        Write("assets/sprites/" + id + ".png", PngHeader(w, h));
    }
    void Catalog(const std::string& json) { Write("assets/sprites/sprites.json", json); }
    void Controller(const std::string& name, const std::string& json) {
        Write("animations/" + name + ".json", json);
    }

  private:
    std::filesystem::path dir_;
};

}  // namespace testing_support
