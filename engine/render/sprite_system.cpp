#include "engine/render/sprite_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/asset_catalog.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/world.h"

namespace engine {

void SpriteSystem::Draw(World& world, DrawList& list) {
    Camera* camera = Camera::main();
    if (!camera) return;
    AssetCatalog::Refresh();
    Scene& scene = world.scene();
    const Vec2 screen = world.ScreenSize();
    const float unit = camera->PixelsPerUnit(screen);
    const Vec2 origin = camera->WorldToScreenPoint(Vec3{}, screen);  // where world (0, 0) lands

    items_.clear();
    const uint32_t generation = AssetCatalog::Generation();
    const std::vector<ComponentId>& ids = scene.ComponentsOfType(TypeRegistry::Of<SpriteRenderer>());
    constexpr size_t kAhead = 8;  // ask for the sprites a few ahead, so that the loop does not wait on each
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i + kAhead < ids.size())
            if (const Component* next = scene.Get(ids[i + kAhead])) __builtin_prefetch(next);
        const auto* sr = static_cast<const SpriteRenderer*>(scene.Get(ids[i]));
        if (!sr || !sr->isActiveAndEnabled() || sr->sprite.empty()) continue;
        const SpriteAsset* asset = sr->Asset(generation);
        if (!asset) continue;  // warned about once by the catalogue
        const GameObject* o = scene.Get(sr->object().id());
        if (!o) continue;
        Vec2 size = sr->size;  // as DrawnSize, without a second look at the catalogue
        if (size.x <= 0) size.x = asset->width / asset->ppu;
        if (size.y <= 0) size.y = asset->height / asset->ppu;
        Vec2 pivot = asset->pivot;
        if (sr->flipX) pivot.x = 1 - pivot.x;  // mirrored about the object's position, like the image
        const Vec3 p = o->position();
        const float left = p.x - pivot.x * size.x;
        const float top = p.y + (1 - pivot.y) * size.y;
        const Rect dst{origin.x + left * unit, origin.y - top * unit, size.x * unit, size.y * unit};
        if (dst.x >= screen.x || dst.y >= screen.y || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) continue;
        items_.push_back({sr->sortingOrder, p.z, i, dst, sr, asset});
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.made < b.made;
    });

    list.commands.reserve(list.commands.size() + items_.size());
    for (const Item& item : items_) {
        DrawCommand& c = list.commands.emplace_back();
        c.kind = DrawCommand::Kind::Sprite;
        c.dst = item.dst;
        c.color = item.sprite->color;
        c.sprite = item.sprite->sprite;
        c.flip_x = item.sprite->flipX;
        if (item.sprite->drawMode == SpriteDrawMode::Sliced) {
            c.sliced = true;
            if (item.asset->has_slice) std::copy(item.asset->slice, item.asset->slice + 4, c.slice);
            c.slice_scale = unit / item.asset->ppu;  // borders keep their world size however far it stretches
        }
    }
}

}  // namespace engine
