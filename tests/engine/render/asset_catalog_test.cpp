/*
 * Checks how a sprite id becomes a SpriteAsset: the pixel size comes from the image's PNG header,
 * while pixels per unit, pivot and slice borders come from sprites.json or fall back to defaults.
 * Tests write files into the fixture's content folder, ask the static AssetCatalog for an id, then
 * read the entry and the captured log. What the catalogue has read outlives a single call, so the
 * later tests use generation counts, warning counts and entry pointers to tell a kept result from
 * a fresh read. The header parser is also tested directly through ReadPngSize.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/render/asset_catalog.h"
#include "engine/system/log.h"
#include "tests/engine/render/test_content.h"
#include "tests/support/engine_test.h"

namespace {
using namespace engine;

class AssetCatalogTest : public testing_support::EngineTest {
  protected:
    // As a member it is constructed after the EngineTest base and destroyed before it, and
    // googletest builds a new fixture for each test.
    render_test::TestContent content;
};

TEST_F(AssetCatalogTest, SizeComesFromThePngHeaderAndTheRestFromTheCatalogue) {
    content.Sprite("ui/frame", 300, 120);
    content.Sprite("zombie/walk_0", 64, 128);
    // Catalogue keys are sprite ids, slash included and without the .png ending. Only ui/frame is
    // listed, so zombie/walk_0 shows the defaults.
    content.Catalog(R"({"ui/frame": {"ppu": 50, "pivot": [0, 1], "slice": [10, 20, 30, 40]}})");

    const SpriteAsset* frame = AssetCatalog::Sprite("ui/frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 300);
    EXPECT_EQ(frame->height, 120);
    EXPECT_FLOAT_EQ(frame->ppu, 50);
    EXPECT_EQ(frame->pivot, (Vec2{0, 1}));
    ASSERT_TRUE(frame->has_slice);
    EXPECT_FLOAT_EQ(frame->slice[0], 10);
    EXPECT_FLOAT_EQ(frame->slice[3], 40);

    // Not listed: the defaults.
    const SpriteAsset* walk = AssetCatalog::Sprite("zombie/walk_0");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->width, 64);
    EXPECT_FLOAT_EQ(walk->ppu, 100);
    EXPECT_EQ(walk->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_FALSE(walk->has_slice);
}

TEST_F(AssetCatalogTest, BadCatalogueValuesAreWarnedAboutAndLeftAtTheirDefaults) {
    content.Sprite("a", 10, 10);
    // Each field breaks a different rule: ppu must be above 0, pivot needs two numbers, and one
    // negative border discards all four.
    content.Catalog(R"({"a": {"ppu": 0, "pivot": [1], "slice": [1, 2, -3, 4]}})");
    const SpriteAsset* a = AssetCatalog::Sprite("a");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->ppu, 100);
    EXPECT_EQ(a->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_FALSE(a->has_slice);
    EXPECT_TRUE(Log::Contains("sprites.json: a: ppu must be a number above 0", LogLevel::Warning));
    EXPECT_TRUE(Log::Contains("sprites.json: a: pivot must be [x, y]", LogLevel::Warning));
}

// Numbers past a float's range would be infinite and turn every position they touch into NaN.
TEST_F(AssetCatalogTest, CatalogueNumbersBeyondAFloatAreWarnedAboutAndLeftAtTheirDefaults) {
    content.Sprite("a", 10, 10);
    // 1e39, -1e300 and 1e40 are valid JSON and fit a double, but a float ends near 3.4e38. One
    // such number rejects its whole field: the good 0.5 in pivot does not rescue it.
    content.Catalog(R"({"a": {"ppu": 1e39, "pivot": [0.5, -1e300], "slice": [1, 2, 1e40, 4]}})");
    const SpriteAsset* a = AssetCatalog::Sprite("a");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->ppu, 100);
    EXPECT_EQ(a->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_FALSE(a->has_slice);
}

// A pipe where an image or the catalogue should be would block the game for ever: it is not there.
TEST_F(AssetCatalogTest, APipeInTheContentFolderIsNoImageAndNoCatalogue) {
    content.Sprite("a", 10, 10);
    // mkfifo creates no parent folders, so assets/sprites must already exist. The assertion
    // matters because without the pipe the lookup below would return null merely for a missing
    // file.
    ASSERT_EQ(::mkfifo((content.dir() / "assets/sprites/pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((content.dir() / "assets/sprites/sprites.json").c_str(), 0600), 0);
    EXPECT_EQ(AssetCatalog::Sprite("pipe"), nullptr);
    ASSERT_NE(AssetCatalog::Sprite("a"), nullptr);
    EXPECT_FLOAT_EQ(AssetCatalog::Sprite("a")->ppu, 100);
}

TEST_F(AssetCatalogTest, AMalformedCatalogueLeavesEverySpriteAtTheDefaults) {
    content.Sprite("a", 10, 10);
    content.Catalog("{ not json");
    // The image is still found, since its size does not depend on the catalogue.
    const SpriteAsset* a = AssetCatalog::Sprite("a");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->ppu, 100);
    EXPECT_TRUE(
        Log::Contains("sprites.json: not a JSON object; sprites take the defaults", LogLevel::Warning));
}

TEST_F(AssetCatalogTest, MissingImagesAndIdsThatClimbOutAreNotFoundAndWarnedOnce) {
    // From assets/sprites, "../../secret" leads to this real image, so the null below comes from
    // refusing the id and not from an absent file.
    content.Write("secret.png", render_test::TestContent::PngHeader(5, 5));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(AssetCatalog::Sprite("nope"), nullptr);
        EXPECT_EQ(AssetCatalog::Sprite("../../secret"), nullptr);
    }
    int warnings = 0;
    // Compares the whole text, adding 1 per match, so three failed lookups must leave exactly one
    // line.
    for (const LogLine& line : Log::Captured()) warnings += line.text == "Sprite not found: nope";
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Log::Contains("Sprite not found: ../../secret", LogLevel::Warning));
}

TEST_F(AssetCatalogTest, OnlyARealPngHeaderGivesASize) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    };
    std::string not_ihdr = render_test::TestContent::PngHeader(4, 4);
    // A PNG starts with an 8-byte signature and a 4-byte chunk length, so byte 12 is the first
    // letter of the chunk type, turning IHDR into XHDR.
    not_ihdr[12] = 'X';
    // Width takes bytes 16 to 19 and height 20 to 23, so a cut at 20 bytes loses the height.
    // 0x80000000 is one more than the largest size PNG allows, 2^31 - 1.
    const Case cases[] = {
        {"png", render_test::TestContent::PngHeader(640, 480), true},
        {"truncated", render_test::TestContent::PngHeader(640, 480).substr(0, 20), false},
        {"not a png", std::string(40, 'x'), false},
        {"first chunk not IHDR", not_ihdr, false},
        {"zero width", render_test::TestContent::PngHeader(0, 480), false},
        {"width beyond PNG's limit", render_test::TestContent::PngHeader(0x80000000u, 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is rewritten for each case, so a size remembered by path would let the bad
        // headers pass after the first.
        content.Write("img.png", c.bytes);
        // Starting at -1 proves that a successful read filled in both values.
        int w = -1, h = -1;
        EXPECT_EQ(AssetCatalog::ReadPngSize(content.dir() / "img.png", w, h), c.ok);
        if (c.ok) {
            EXPECT_EQ(w, 640);
            EXPECT_EQ(h, 480);
        }
    }
    int w = 0, h = 0;
    EXPECT_FALSE(AssetCatalog::ReadPngSize(content.dir() / "absent.png", w, h));
}

TEST_F(AssetCatalogTest, AnotherContentFolderIsReadAfresh) {
    content.Sprite("a", 10, 10);
    ASSERT_NE(AssetCatalog::Sprite("a"), nullptr);
    const uint32_t generation = AssetCatalog::Generation();
    content.Write("other/assets/sprites/b.png", render_test::TestContent::PngHeader(20, 20));
    Content::SetDir(content.dir() / "other");
    EXPECT_EQ(AssetCatalog::Sprite("a"), nullptr);
    ASSERT_NE(AssetCatalog::Sprite("b"), nullptr);
    // Compared after lookups in the new folder, so the catalogue has had a chance to notice the
    // change.
    EXPECT_NE(AssetCatalog::Generation(), generation);
}

TEST_F(AssetCatalogTest, NamingTheSameFolderAgainKeepsWhatWasRead) {
    // This first miss logs the one warning; reading the folder afresh later would log it again.
    EXPECT_EQ(AssetCatalog::Sprite("nope"), nullptr);
    const uint32_t content_generation = Content::Generation();
    const uint32_t generation = AssetCatalog::Generation();
    const std::filesystem::path doubled(content.dir().parent_path().string() + "//" +
                                        content.dir().filename().string());
    for (const auto& same : {content.dir(), doubled}) {  // "a//b" is "a/b"
        Content::SetDir(same);
        EXPECT_EQ(AssetCatalog::Sprite("nope"), nullptr);
    }
    Content::SetDir(content.dir() / "other");  // away and straight back, with nothing read between
    // The round trip moves Content's generation but must leave the catalogue's alone, so a changed
    // Content::Generation() by itself is no reason to drop entries.
    Content::SetDir(content.dir());
    EXPECT_EQ(AssetCatalog::Sprite("nope"), nullptr);
    EXPECT_EQ(AssetCatalog::Generation(), generation);
    EXPECT_NE(Content::Generation(), content_generation);
    int warnings = 0;
    for (const LogLine& line : Log::Captured()) warnings += line.text == "Sprite not found: nope";
    EXPECT_EQ(warnings, 1);
}

// A picture of the later download is laid out at its listed size with the catalogue's values before
// its pixels are here, without a warning; the same entry serves once it has arrived.
TEST_F(AssetCatalogTest, APictureOnItsWayHasItsListedSizeAndNoWarning) {
    content.Catalog(R"({"boss/walk_0": {"ppu": 50, "pivot": [0.5, 0]}})");
    // The path here is relative to the content folder and has its .png ending, unlike the id used
    // as a catalogue key.
    content.Write("later.json", R"({"files": [{"path": "assets/sprites/boss/walk_0.png", "size": [320, 240]}]})");
    const SpriteAsset* boss = AssetCatalog::Sprite("boss/walk_0");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->width, 320);
    EXPECT_EQ(boss->height, 240);
    EXPECT_FLOAT_EQ(boss->ppu, 50);
    EXPECT_EQ(boss->pivot, (Vec2{0.5f, 0}));
    EXPECT_FALSE(Log::Contains("Sprite not found", LogLevel::Warning));

    content.Sprite("boss/walk_0", 320, 240);
    Content::Arrived();
    // Compares pointers, not values: code that kept the entry from before the arrival must still
    // hold the current one.
    EXPECT_EQ(AssetCatalog::Sprite("boss/walk_0"), boss);
    // One that is neither here nor coming is still missing.
    EXPECT_EQ(AssetCatalog::Sprite("boss/walk_9"), nullptr);
    EXPECT_TRUE(Log::Contains("Sprite not found: boss/walk_9", LogLevel::Warning));
}
}  // namespace
