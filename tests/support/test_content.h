#pragma once
// A throwaway content folder for one test: sprites as bare PNG headers, animation tables, a catalogue.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/system/content.h"

namespace testing_support {

class TestContent {
  public:
    TestContent() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("holdline_content_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Content::SetDir(dir_);
    }
    ~TestContent() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TestContent(const TestContent&) = delete;
    TestContent& operator=(const TestContent&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    void Write(const std::string& relative, const std::string& bytes) {
        const auto path = dir_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The first bytes of a PNG up to the end of its header chunk: all the catalogue reads.
    static std::string PngHeader(uint32_t w, uint32_t h) {
        std::string s = "\x89PNG\r\n\x1a\n";
        s += std::string("\0\0\0\x0d", 4) + "IHDR";
        for (uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
        s += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');  // depth, colour type, ..., CRC
        return s;
    }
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
