/*
 * Looks a sprite up again when its kept catalogue entry is stale, and works out its drawn size.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/asset_catalog.h"

namespace engine {

const SpriteAsset* SpriteRenderer::Resolve() const {
    asset_ = sprite.empty() ? nullptr : AssetCatalog::Sprite(sprite);  // may reread the catalogue
    if (asset_)
        resolved_ = asset_->id;
    else
        resolved_ = sprite;
    asset_generation_ = AssetCatalog::Generation();  // so take the generation after
    return asset_;
}

Vec2 SpriteRenderer::DrawnSize() const {
    const SpriteAsset* a = Asset();
    Vec2 s = size;
    // Negative sides count as unset too; a width of 64 at ppu 32 gives 2.
    if (s.x <= 0) s.x = a ? a->width / a->ppu : 0;
    if (s.y <= 0) s.y = a ? a->height / a->ppu : 0;
    return s;
}

}  // namespace engine
