// Checks the generated content as the engine's loaders will read it: every animation frame names a listed
// sprite with a file, every image and sound has a header the loaders accept, and the pieces the game
// relies on (states, sound events, the repeatable ground) are there.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A file that can't be opened gives an empty vector, not an error, so a missing file fails the
// callers' first size check.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores its numbers high byte first: 00 00 00 0D reads as 13. Each byte is widened before the
// shift, since a plain int would overflow on a top byte of 0x80 or more. There is no bounds check:
// the caller makes sure that at + 4 bytes exist.
std::uint32_t Be32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return std::uint32_t{d[at]} << 24 | std::uint32_t{d[at + 1]} << 16 | std::uint32_t{d[at + 2]} << 8 |
           d[at + 3];
}

// RIFF numbers come low byte first: 22 56 00 00 is 0x5622, or 22050. As with Be32, the caller
// checks the bounds.
std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return std::uint32_t{d[at]} | std::uint32_t{d[at + 1]} << 8 | std::uint32_t{d[at + 2]} << 16 |
           std::uint32_t{d[at + 3]} << 24;
}

std::uint16_t Le16(const std::vector<std::uint8_t>& d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}

// The CRC that PNG chunks carry, worked out bit by bit without a table. It starts from all ones
// and is inverted at the end; both belong to the standard, and without either no stored checksum
// would match.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

struct PngInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The header the sprite loader needs: signature, an intact IHDR first, 8-bit RGBA, some image data, an end.
std::optional<PngInfo> ReadPngHeader(const fs::path& path, std::string& why) {
    const auto d = ReadFile(path);
    static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 45 bytes is the least that can hold the signature (8), the IHDR chunk (4 length, 4 type, 13
    // data, 4 checksum) and one empty chunk (12). The size is tested first, so the comparison and
    // the fixed offsets below, up to byte 32, stay inside the data.
    if (d.size() < 8 + 25 + 12 || !std::equal(kSignature.begin(), kSignature.end(), d.begin())) {
        why = "no PNG signature";
        return std::nullopt;
    }
    if (Be32(d, 8) != 13 || std::string(d.begin() + 12, d.begin() + 16) != "IHDR") {
        why = "IHDR is not the first chunk";
        return std::nullopt;
    }
    // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, with the stored value right after them at 29.
    if (Crc32(&d[12], 17) != Be32(d, 29)) {
        why = "IHDR checksum mismatch";
        return std::nullopt;
    }
    // Inside IHDR, width is at 16, height at 20, bit depth at 24 and colour type at 25, where 6
    // means RGB with alpha.
    PngInfo info{Be32(d, 16), Be32(d, 20)};
    if (info.width == 0 || info.height == 0 || d[24] != 8 || d[25] != 6) {
        why = "not a non-empty 8-bit RGBA image";
        return std::nullopt;
    }
    bool has_data = false, has_end = false;
    // Starts at 33, just behind IHDR, and hops from chunk to chunk: one with 100 data bytes at 33
    // leads to the next at 145. Pixel data is never decoded.
    for (std::size_t at = 33; at + 12 <= d.size();) {
        const std::uint32_t len = Be32(d, at);
        const std::string kind(d.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               d.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // A chunk that runs past the end stops the walk before it is counted, so an image cut off
        // inside its only IDAT is reported as truncated.
        if (at + 12 + len > d.size()) break;
        has_data |= kind == "IDAT";
        has_end |= kind == "IEND";
        at += 12 + len;
    }
    if (!has_data || !has_end) {
        why = "truncated: missing IDAT or IEND";
        return std::nullopt;
    }
    return info;
}

// A frame is one sample for every channel, so frames / rate is the length in seconds.
struct WavInfo {
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0, frames = 0;
};

// Walks the RIFF chunks and returns the format with the frame count, or nothing with the reason in
// why. On success why is left as it was.
std::optional<WavInfo> ReadWavHeader(const fs::path& path, std::string& why) {
    const auto d = ReadFile(path);
    if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" ||
        std::string(d.begin() + 8, d.begin() + 12) != "WAVE") {
        why = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    // The RIFF size leaves out the tag and the size field itself: a file of 1044 bytes must say
    // 1036.
    if (Le32(d, 4) + 8 != d.size()) {
        why = "RIFF size does not match the file";
        return std::nullopt;
    }
    std::optional<WavInfo> info;
    bool has_data = false;
    for (std::size_t at = 12; at + 8 <= d.size();) {
        const std::string kind(d.begin() + static_cast<std::ptrdiff_t>(at),
                               d.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const std::uint32_t len = Le32(d, at + 4);
        // This also keeps the field reads below in bounds, as the whole payload is known to be
        // there.
        if (at + 8 + len > d.size()) {
            why = "chunk '" + kind + "' runs past the end";
            return std::nullopt;
        }
        // The bit depth ends at byte 16 of the payload, hence the minimum length. In the file the
        // rate comes before the bit depth, but the initialiser follows the order of the struct, so
        // the offsets are not ascending.
        if (kind == "fmt " && len >= 16) {
            info = WavInfo{Le16(d, at + 8), Le16(d, at + 10), Le16(d, at + 22), Le32(d, at + 12), 0};
        } else if (kind == "data" && info) {
            has_data = true;
            // 16-bit mono takes 1 * 16 / 8 = 2 bytes a frame, so 44100 data bytes are 22050
            // frames. A format with zero channels or bits gives 0 here, and the next line then
            // avoids dividing by it.
            const std::uint32_t frame_bytes = info->channels * info->bits / 8u;
            info->frames = frame_bytes ? len / frame_bytes : 0;
        }
        // Chunks start on even offsets, and the padding byte is not part of len: a payload of 5
        // bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + len + (len & 1u);
    }
    if (!info || !has_data) {
        why = "missing fmt or data chunk";
        return std::nullopt;
    }
    return info;
}

// Loads the sprite list and the animation tables afresh for each test. A failed ASSERT in SetUp
// keeps the test body from running, and malformed JSON throws, which gtest reports as a failure.
class ContentAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("HOLDLINE_CONTENT_DIR");
        ASSERT_NE(dir, nullptr) << "HOLDLINE_CONTENT_DIR is not set";
        content_ = dir;
        assets_ = content_ / "assets";
        std::ifstream in(assets_ / "sprites" / "sprites.json");
        ASSERT_TRUE(in) << "no sprites.json";
        sprites_ = json::parse(in);
        ASSERT_TRUE(sprites_.is_object());
        for (const auto& entry : fs::directory_iterator(content_ / "animations")) {
            // The file name without its extension becomes the key, so zombie.json is looked up as
            // "zombie".
            if (entry.path().extension() != ".json") continue;
            std::ifstream a(entry.path());
            controllers_[entry.path().stem().string()] = json::parse(a);
        }
    }

    // An id is the path below the sprites folder without the extension: "ui/cell" gives
    // assets/sprites/ui/cell.png. Whether the file exists is left to the caller.
    fs::path SpriteFile(const std::string& id) const { return assets_ / "sprites" / (id + ".png"); }

    // Looks at the first layer only. at() throws on a missing controller or key, which fails the
    // test instead of adding an empty entry.
    const json& States(const std::string& controller) const {
        return controllers_.at(controller).at("layers").at(0).at("states");
    }

    fs::path content_, assets_;
    json sprites_;
    std::map<std::string, json> controllers_;
};

TEST_F(ContentAssets, EveryAnimationFrameIsAListedSpriteWithAFile) {
    // With no tables at all, the loops below would pass without checking anything.
    ASSERT_FALSE(controllers_.empty());
    for (const auto& [name, doc] : controllers_) {
        // Has to come before the loop: doc is const, and [] on a const json object must not be
        // given a missing key.
        ASSERT_TRUE(doc.contains("layers") && doc["layers"].is_array() && !doc["layers"].empty()) << name;
        for (const auto& layer : doc["layers"]) {
            const auto& states = layer.at("states");
            EXPECT_TRUE(states.contains(layer.at("default").get<std::string>()))
                << name << ": default state missing";
            for (const auto& [state, body] : states.items()) {
                EXPECT_GT(body.at("fps").get<double>(), 0.0) << name << "/" << state;
                EXPECT_TRUE(body.at("loop").is_boolean()) << name << "/" << state;
                ASSERT_FALSE(body.at("frames").empty()) << name << "/" << state;
                for (const auto& frame : body["frames"]) {
                    const auto id = frame.get<std::string>();
                    EXPECT_TRUE(sprites_.contains(id))
                        << name << "/" << state << ": " << id << " not in sprites.json";
                    EXPECT_TRUE(fs::is_regular_file(SpriteFile(id)))
                        << name << "/" << state << ": no file for " << id;
                }
            }
        }
    }
}

// Compares both ways: the first loop finds files without an entry, the second entries without a
// file.
TEST_F(ContentAssets, EverySpriteIsAValidRgbaPngAndEveryPngIsListed) {
    std::set<std::string> on_disk;
    for (const auto& entry : fs::recursive_directory_iterator(assets_ / "sprites")) {
        if (entry.path().extension() != ".png") continue;
        // Builds the id in the form sprites.json uses, with forward slashes on every platform, so
        // the two sets can be compared as strings.
        auto id = fs::relative(entry.path(), assets_ / "sprites").replace_extension().generic_string();
        on_disk.insert(id);
        EXPECT_TRUE(sprites_.contains(id)) << id << " has a file but no sprites.json entry";
    }
    for (const auto& [id, meta] : sprites_.items()) {
        ASSERT_TRUE(on_disk.count(id)) << id << " is listed but has no file";
        std::string why;
        const auto png = ReadPngHeader(SpriteFile(id), why);
        ASSERT_TRUE(png) << id << ": " << why;
        // The keys ppu, pivot and slice are optional; each is checked only where an entry has it.
        if (meta.contains("ppu")) {
            EXPECT_GT(meta["ppu"].get<double>(), 0.0) << id;
        }
        if (meta.contains("pivot")) {
            ASSERT_EQ(meta["pivot"].size(), 2u) << id;
            for (const auto& v : meta["pivot"]) {
                EXPECT_GE(v.get<double>(), 0.0) << id;
                EXPECT_LE(v.get<double>(), 1.0) << id;
            }
        }
        if (meta.contains("slice")) {
            // Borders must leave a middle to stretch, or the sliced draw has nothing to fill.
            const auto& s = meta["slice"];
            ASSERT_EQ(s.size(), 4u) << id;
            // Entries 0 and 2 are taken from the width, 1 and 3 from the height. The comparison is
            // strict: borders of 16 and 16 need an image at least 33 pixels wide.
            EXPECT_LT(s[0].get<std::uint32_t>() + s[2].get<std::uint32_t>(), png->width) << id;
            EXPECT_LT(s[1].get<std::uint32_t>() + s[3].get<std::uint32_t>(), png->height) << id;
        }
    }
}

TEST_F(ContentAssets, FramesOfOneStateShareASize) {
    // A state whose frames differ in size would make the figure jump while it plays.
    for (const auto& [name, doc] : controllers_) {
        for (const auto& [state, body] : doc["layers"][0]["states"].items()) {
            // Starts empty for each state, so sizes may differ between states but not within one.
            // The first frame sets the size that the later ones must match.
            std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
            for (const auto& frame : body["frames"]) {
                std::string why;
                const auto png = ReadPngHeader(SpriteFile(frame.get<std::string>()), why);
                ASSERT_TRUE(png) << frame << ": " << why;
                if (!size) size = {png->width, png->height};
                EXPECT_EQ(*size, std::make_pair(png->width, png->height))
                    << name << "/" << state << " " << frame;
            }
        }
    }
}

TEST_F(ContentAssets, ControllersHaveTheStatesTheGamePlays) {
    const std::vector<std::string> zombie{"Zombie_Rise", "Zombie_Walk", "Zombie_Attack", "Zombie_Dead"};
    const std::vector<std::string> human{"Human_Idle", "Human_RunAndShoot", "Human_Shoot",
                                         "Human_RunAndShootWithBullet", "Human_Dead"};
    const std::map<std::string, std::vector<std::string>> wanted{
        {"zombie", zombie},
        {"zombie2", zombie},
        {"boss", zombie},
        {"human", human},
        {"human_0", human},
        {"human_1", human},
        {"human_2", human},
        {"human_3", human},
        {"human_4", human},
        {"shot_effect", {"Shot_Effect"}},
        {"muzzle_flash", {"Shot_Ready", "Shot_Effect"}},
        {"gold", {"Gold_Idle", "GoldPicking"}},
    };
    // States that play once and hold their last frame.
    const std::set<std::string> once{"Zombie_Rise", "Zombie_Dead", "Human_Dead", "Shot_Effect", "Shot_Ready",
                                     "GoldPicking"};
    for (const auto& [controller, states] : wanted) {
        ASSERT_TRUE(controllers_.count(controller)) << "no animation table " << controller;
        for (const auto& state : states) {
            ASSERT_TRUE(States(controller).contains(state)) << controller << " lacks " << state;
            // Only states in this set are checked here; the looping ones are sampled after the
            // loop.
            if (once.count(state)) {
                EXPECT_FALSE(States(controller)[state]["loop"].get<bool>()) << controller << "/" << state;
            }
        }
    }
    EXPECT_TRUE(States("gold")["Gold_Idle"]["loop"].get<bool>());
    EXPECT_TRUE(States("zombie")["Zombie_Walk"]["loop"].get<bool>());
    EXPECT_TRUE(States("human_1")["Human_RunAndShoot"]["loop"].get<bool>());
}

TEST_F(ContentAssets, SceneryAndInterfaceSpritesExist) {
    for (const char* id : {"scenery/sky", "scenery/moon", "scenery/ground", "ui/snap_point", "ui/cell",
                           "ui/frame", "ui/hand", "ui/gem", "ui/button", "ui/panel"}) {
        EXPECT_TRUE(sprites_.contains(id)) << id;
    }
    for (const char* id : {"ui/frame", "ui/button", "ui/panel"}) {
        // sprites_ is not const here, so [] on a missing id adds a null entry, which contains
        // nothing: the check fails without a crash.
        EXPECT_TRUE(sprites_[id].contains("slice")) << id << " must be drawable sliced";
    }
    std::string why;
    const auto cell = ReadPngHeader(SpriteFile("ui/cell"), why);
    ASSERT_TRUE(cell) << why;
    EXPECT_EQ(cell->width, cell->height) << "a board cell is square";
}

TEST_F(ContentAssets, GroundStripIsExactlyOneViewWide) {
    // Two copies side by side must meet exactly at the edge of the 17.78-unit view, or a gap or overlap
    // shows.
    for (const char* id : {"scenery/ground", "scenery/far_hills"}) {
        ASSERT_TRUE(sprites_.contains(id)) << id;
        std::string why;
        const auto png = ReadPngHeader(SpriteFile(id), why);
        ASSERT_TRUE(png) << id << ": " << why;
        const double ppu = sprites_[id].value("ppu", 100.0);
        // Allows half a pixel either way. At 100 pixels per unit, 1778 pixels give exactly 17.78,
        // while 1779 are off by 0.01 and fail the limit of 0.005.
        EXPECT_NEAR(png->width / ppu, 17.78, 0.5 / ppu) << id;
    }
}

TEST_F(ContentAssets, SoundsAndMusicArePcm16Mono22050) {
    struct Clip {
        std::string file;
        double min_seconds, max_seconds;
    };
    const std::vector<Clip> clips{
        {"sounds/shoot.wav", 0.05, 3.0},       {"sounds/walk.wav", 0.05, 3.0},
        {"sounds/all_walk.wav", 0.05, 3.0},    {"sounds/no_way.wav", 0.05, 3.0},
        {"music/boss_preview.wav", 0.5, 4.0},  {"sounds/zombie_attack.wav", 0.05, 3.0},
        {"sounds/zombie_walk.wav", 0.05, 3.0}, {"sounds/gold_pickup.wav", 0.05, 3.0},
        {"sounds/click.wav", 0.01, 1.0},       {"music/background_music.wav", 20.0, 30.0},
        {"music/boss_music.wav", 20.0, 30.0},
    };
    for (const auto& clip : clips) {
        std::string why;
        const auto wav = ReadWavHeader(assets_ / clip.file, why);
        ASSERT_TRUE(wav) << clip.file << ": " << why;
        EXPECT_EQ(wav->format, 1) << clip.file << " is not PCM";
        EXPECT_EQ(wav->channels, 1) << clip.file;
        EXPECT_EQ(wav->bits, 16) << clip.file;
        EXPECT_EQ(wav->rate, 22050u) << clip.file;
        // Divides by the expected rate, not the one in the file; a different rate has already
        // failed the check above.
        const double seconds = wav->frames / 22050.0;
        EXPECT_GE(seconds, clip.min_seconds) << clip.file;
        EXPECT_LE(seconds, clip.max_seconds) << clip.file;
    }
    // Nothing else may sit in the sound folders unchecked.
    for (const char* folder : {"sounds", "music"}) {
        // This pass covers files missing from the table too, but asks only for a sound RIFF
        // structure, not for a format or length. Any file that is not a WAV fails it.
        for (const auto& entry : fs::directory_iterator(assets_ / folder)) {
            std::string why;
            EXPECT_TRUE(ReadWavHeader(entry.path(), why)) << entry.path() << ": " << why;
        }
    }
}

TEST_F(ContentAssets, FontShipsWithItsLicence) {
    const auto font = assets_ / "fonts" / "DejaVuSans-Bold.ttf";
    ASSERT_TRUE(fs::is_regular_file(font));
    const auto d = ReadFile(font);
    // Twelve bytes is the size of the table that opens a TrueType file, and the check keeps the
    // read of its version below in bounds.
    ASSERT_GE(d.size(), 12u);
    EXPECT_EQ(Be32(d, 0), 0x00010000u) << "not a TrueType font";
    // An empty licence fails the comparison, and a missing one makes file_size throw, so the test
    // fails either way.
    EXPECT_GT(fs::file_size(assets_ / "fonts" / "LICENSE-DejaVu.txt"), 0u);
}

}  // namespace
