#pragma once
// A sprite drawn at its object's position: which image, tint, sorting order, drawn size and whether
// the image is nine-sliced so that stretching keeps its border. The sprite system draws it.
#include <cassert>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/same_text.h"
#include "engine/render/asset_catalog.h"

namespace engine {

enum class SpriteDrawMode : uint8_t { Simple, Sliced };  // one byte: it fills a gap in every sprite

template <>
struct EnumNames<SpriteDrawMode> {
    static constexpr const char* const names_array[] = {"Simple", "Sliced"};
    static constexpr const char* const* names = names_array;
    static constexpr int count = 2;
};

class SpriteRenderer : public Component {
  private:
    // The catalogue entry of `sprite`, kept until the id or the catalogue changes, so that drawing
    // looks nothing up by name. First, next to what the sprite system reads of every sprite.
    mutable const SpriteAsset* asset_ = nullptr;
    mutable uint32_t asset_generation_ = 0;
    mutable SpriteName resolved_;  // the id asset_ was looked up for; asset_ is null if it names no image

  public:
    int32_t sortingOrder = 0;  // higher draws on top
    Vec2 size;                 // world units; a zero side takes the image's own size / ppu
    bool flipX = false;
    // Drawn after the UI instead of under it (gold flying over the HUD to its counter).
    bool overUi = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    std::string sprite;  // id: the path below content/assets/sprites/ without ".png"; empty draws nothing
    Color color;

    void Fields(FieldVisitor& v) override {
        v.Field("sprite", sprite);
        v.Field("color", color);
        v.Field("sortingOrder", sortingOrder);
        v.Field("size", size);
        v.Field("drawMode", drawMode);
        v.Field("flipX", flipX);
        v.Field("overUi", overUi);
    }

    // The drawn size in world units; zero on a side that has no size set when the image is unknown.
    Vec2 DrawnSize() const;
    // The catalogue entry of `sprite`, or null when it names no image.
    const SpriteAsset* Asset() const { return Asset(AssetCatalog::Generation()); }
    // The same, for a caller that has read the catalogue's generation once for many sprites.
    const SpriteAsset* Asset(uint32_t catalog_generation) const {
        // Game code writes `sprite` directly, so its text is compared every time; the shared ids a
        // crowded frame compares with are few and stay in the cache.
        if (asset_generation_ == catalog_generation && SameText(resolved_.str(), sprite)) {
            assert((!asset_ || asset_->id == sprite) && "a kept catalogue entry of another sprite");
            return asset_;
        }
        return Resolve();
    }

    // Sets `sprite` to `id` with its catalogue entry, already looked up under `catalog_generation`
    // (null: no such image), so that drawing it looks nothing up.
    void SetSprite(const std::string& id, const SpriteAsset* asset, uint32_t catalog_generation) {
        assert((!asset || asset->id == id) && "an entry looked up for another sprite");
        sprite = id;
        asset_ = asset;
        asset_generation_ = catalog_generation;
        if (asset)
            resolved_ = asset->id;
        else
            resolved_ = id;
    }

  private:
    const SpriteAsset* Resolve() const;
};

}  // namespace engine
