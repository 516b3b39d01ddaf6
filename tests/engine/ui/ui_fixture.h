#pragma once
// A headless world with a private content folder for UI documents and templates written by the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/system/content.h"
#include "engine/system/log.h"
#include "engine/ui/ui_asset.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/ui_system.h"
#include "tests/support/engine_test.h"

namespace ui_testing {

class UITest : public testing_support::EngineTest {
  protected:
    UITest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ =
            std::filesystem::temp_directory_path() / ("holdline-ui-" + std::string(info->test_suite_name()) +
                                                      "-" + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "ui" / "resources");
        real_content_ = engine::Content::Dir();
        engine::Content::SetDir(dir_);
    }
    ~UITest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void WriteFile(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir_ / relative).parent_path());
        std::ofstream(dir_ / relative) << text;
    }

    // A document on a new object, built from `xml`.
    engine::ui::UIDocument& Document(const std::string& xml, float sorting_order = 0) {
        engine::GameObject& o = scene().CreateObject("UI");
        auto& doc = o.AddComponent<engine::ui::UIDocument>();
        doc.sortingOrder = sorting_order;
        auto asset = engine::ui::UIAsset::FromString(xml, "test.xml");
        EXPECT_TRUE(asset) << xml;
        if (asset) doc.LoadAsset(*asset);
        return doc;
    }

    void Layout() { engine::ui::UISystem::UpdateLayout(world()); }

    // Copies a file of the game's own content folder into the test's.
    void CopyRealContent(const std::string& relative) {
        std::filesystem::create_directories((dir_ / relative).parent_path());
        std::filesystem::copy_file(real_content_ / relative, dir_ / relative,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::filesystem::path dir_;
    std::filesystem::path real_content_;
};

// Whether a captured log line of this level contains `part`.
inline bool LogHas(std::string_view part, engine::LogLevel level) {
    for (const auto& line : engine::Log::Captured())
        if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
}

inline void ExpectRect(const engine::Rect& actual, engine::Rect expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.w, expected.w);
    EXPECT_FLOAT_EQ(actual.h, expected.h);
}

}  // namespace ui_testing
