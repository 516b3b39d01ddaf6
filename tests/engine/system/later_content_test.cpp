// Content that arrives after the game has started: later.json names the files, each picture with its
// size; a file is awaited until it is in the folder and Content::Arrived() has looked.
#include <gtest/gtest.h>

#include <string>

#include "engine/system/content.h"
#include "engine/system/log.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_content.h"

namespace {
using engine::Content;

bool Warned() {
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.level == engine::LogLevel::Warning) return true;
    return false;
}

class LaterContent : public testing_support::EngineTest {
  protected:
    testing_support::TestContent content;  // after the engine's state is reset
};

TEST_F(LaterContent, ListedFilesAreAwaitedUntilTheyArrive) {
    content.Write("assets/sprites/here.png", content.PngHeader(4, 4));
    content.Write("later.json", R"({"files": [
        {"path": "assets/sprites/boss/walk_0.png", "size": [320, 240]},
        {"path": "assets/music/boss_music.ogg"},
        {"path": "assets/sprites/here.png", "size": [4, 4]}]})");
    ASSERT_TRUE(Content::AnyAwaited());
    const Content::AwaitedFile* boss = Content::Awaited("assets/sprites/boss/walk_0.png");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->width, 320);
    EXPECT_EQ(boss->height, 240);
    EXPECT_NE(Content::Awaited("assets/music/boss_music.ogg"), nullptr);
    // Already there: not awaited; never listed: not awaited either.
    EXPECT_EQ(Content::Awaited("assets/sprites/here.png"), nullptr);
    EXPECT_EQ(Content::Awaited("assets/sprites/zombie/walk_0.png"), nullptr);

    // One file lands: it alone stops being awaited, and the arrivals move on.
    const uint32_t before = Content::Arrivals();
    content.Write("assets/sprites/boss/walk_0.png", content.PngHeader(320, 240));
    EXPECT_NE(Content::Awaited("assets/sprites/boss/walk_0.png"), nullptr) << "not before it is announced";
    Content::Arrived();
    EXPECT_NE(Content::Arrivals(), before);
    EXPECT_EQ(Content::Awaited("assets/sprites/boss/walk_0.png"), nullptr);
    EXPECT_TRUE(Content::AnyAwaited());
    content.Write("assets/music/boss_music.ogg", "OggS");
    Content::Arrived();
    EXPECT_FALSE(Content::AnyAwaited());
    EXPECT_FALSE(Warned());
}

struct BadList {
    const char* name;
    const char* json;
    bool awaits_ok;  // "assets/ok.ogg", the one plain entry
    const char* warning;
};


// A list that is broken or hostile awaits nothing it should not: no path out of the folder, no picture
// of a size no image has.
class BadLaterLists : public LaterContent, public ::testing::WithParamInterface<BadList> {};

TEST_P(BadLaterLists, AwaitNothingOutsideThePlainEntries) {
    content.Write("later.json", GetParam().json);
    EXPECT_EQ(Content::Awaited("assets/ok.ogg") != nullptr, GetParam().awaits_ok);
    for (const char* path : {"../outside.png", "/etc/passwd", "assets/huge.png", "assets/flat.png", "assets/text.png"})
        EXPECT_EQ(Content::Awaited(path), nullptr) << path;
    EXPECT_TRUE(engine::Log::Contains(GetParam().warning, engine::LogLevel::Warning)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BadLaterLists,
    ::testing::Values(
        BadList{"not json", "{\"files\": [", false, "later.json: no \"files\" list; nothing is awaited"},
        BadList{"no list", R"({"files": {"path": "assets/ok.ogg"}})", false,
                "later.json: no \"files\" list; nothing is awaited"},
        BadList{"bad entries",
                R"({"files": [{"path": "../outside.png"}, {"path": "/etc/passwd"}, {"path": "assets/ok.ogg"},
                              {"path": "assets/huge.png", "size": [100000, 10]}, {"path": "assets/flat.png", "size": [10, 0]},
                              {"path": "assets/text.png", "size": ["10", "10"]}, {"nopath": 1}, 7]})",
                true, "later.json: 7 entries without a plain path or a picture's size left out"}),
    [](const auto& list) {
        std::string name = list.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(LaterContent, AFolderWithoutAListAwaitsNothing) {
    EXPECT_FALSE(Content::AnyAwaited());
    const uint32_t before = Content::Arrivals();
    Content::Arrived();
    EXPECT_NE(Content::Arrivals(), before);
    EXPECT_FALSE(Content::AnyAwaited());
}

}  // namespace
