#pragma once
// A headless world with a private content folder for UI documents and templates written by the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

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

// Every element's box before and after transforms, in document order.
struct Box {
    engine::Rect layout, world;
};

inline std::vector<Box> Boxes(engine::ui::VisualElement& root) {
    std::vector<Box> out;
    for (engine::ui::VisualElement* e : root.Query()) out.push_back({e->layout(), e->worldBound()});
    return out;
}

inline bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

inline bool SameBoxes(const std::vector<Box>& a, const std::vector<Box>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameRect(a[i].layout, b[i].layout) || !SameRect(a[i].world, b[i].world)) return false;
    return true;
}

// The element of that name under `root`, failing the test when there is none.
template <class T = engine::ui::VisualElement>
T& Find(engine::ui::VisualElement& root, const char* name) {
    T* e = root.Q<T>(name);
    EXPECT_NE(e, nullptr) << name;
    return *e;
}

// One change made to a document, as a case of a parameterised test.
struct TreeChange {
    const char* what;
    std::function<void(engine::ui::VisualElement& root)> apply;
};

inline void PrintTo(const TreeChange& change, std::ostream* out) {
    *out << change.what;
}

// The case's text as a test name.
inline std::string TreeChangeName(const ::testing::TestParamInfo<TreeChange>& param) {
    std::string name = param.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace ui_testing
