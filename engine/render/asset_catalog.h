#pragma once
// The sprite catalogue: content/assets/sprites/sprites.json gives each sprite id its pixels per
// world unit, pivot and nine-slice borders; the PNG header gives its size. Images are not decoded
// here (the headless build has no image library): the renderer backend loads the pixels.
//
//   sprites.json: {"zombie/walk_0": {"ppu": 100, "pivot": [0.5, 0], "slice": [l, b, r, t]}, ...}
//
// Every value is optional (ppu 100, pivot [0.5, 0.5] from the bottom-left, no slice); a PNG that is
// not listed is a sprite with those defaults.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/draw_list.h"

namespace engine {

struct SpriteAsset {
    SpriteName id;
    int width = 0, height = 0;  // pixels
    float ppu = 100;            // pixels per world unit
    Vec2 pivot{0.5f, 0.5f};     // share of the image, origin bottom-left
    bool has_slice = false;
    float slice[4] = {0, 0, 0, 0};  // left, bottom, right, top, in pixels
};

class AssetCatalog {
  public:
    // The sprite with this id, read on first use; null (with one warning) when there is no such image.
    static const SpriteAsset* Sprite(std::string_view id);
    // Rereads the catalogue when the content folder has changed since it was read.
    static void Refresh();
    // True when `id` has been looked up since the catalogue was last read, with its entry (null for no
    // image); false too while the content folder has moved since. Reads and warns about nothing, so
    // that a cache can share an entry before it is drawn.
    static bool LookedUp(std::string_view id, const SpriteAsset*& asset);
    // Changes whenever the catalogue is reread, so that cached entries can tell they are stale.
    static uint32_t Generation() { return generation_; }
    // Width and height from a PNG's header; false when the file is missing or not a PNG.
    static bool ReadPngSize(const std::filesystem::path& file, int& width, int& height);
    static void ResetForTests();

  private:
    static inline uint32_t generation_ = 1;  // read for every sprite drawn: no function-local static
};

}  // namespace engine
