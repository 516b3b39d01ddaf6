#include "engine/render/sprite_system.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/asset_catalog.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/world.h"

namespace engine {

uint64_t SpriteSystem::SortKey(int32_t order, float z) {
    const uint32_t high = static_cast<uint32_t>(order) ^ 0x80000000u;  // lower orders first
    uint32_t bits = std::bit_cast<uint32_t>(z + 0.0f);                 // -0 and 0 are one depth
    bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;          // now ascending with z
    return (uint64_t{high} << 32) | ~bits;                             // farther (larger z) first
}

// A stable radix sort by key, a byte at a time, skipping the bytes every key shares: most frames
// have a handful of sorting orders and one depth, so this is one or two passes over the sprites.
void SpriteSystem::SortKeys() {
    const size_t n = keys_.size();
    if (n < 2) return;
    if (std::is_sorted(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.key < b.key; }))
        return;
    std::array<std::array<uint32_t, 256>, 8> counts{};
    for (const Key& k : keys_)
        for (int b = 0; b < 8; ++b) ++counts[b][(k.key >> (8 * b)) & 0xff];
    spare_.resize(n);
    for (int b = 0; b < 8; ++b) {
        std::array<uint32_t, 256>& count = counts[b];
        if (count[(keys_.front().key >> (8 * b)) & 0xff] == n) continue;  // one value: nothing moves
        uint32_t at = 0;
        for (uint32_t& c : count) {
            const uint32_t here = c;
            c = at;
            at += here;
        }
        for (const Key& k : keys_) spare_[count[(k.key >> (8 * b)) & 0xff]++] = k;
        keys_.swap(spare_);
    }
}

void SpriteSystem::Draw(World& world, DrawList& list) {
    Camera* camera = Camera::main();
    if (!camera) return;
    AssetCatalog::Refresh();
    Scene& scene = world.scene();
    const Vec2 screen = world.ScreenSize();
    const float unit = camera->PixelsPerUnit(screen);
    const Vec2 origin = camera->WorldToScreenPoint(Vec3{}, screen);  // where world (0, 0) lands

    items_.clear();
    keys_.clear();
    const uint32_t generation = AssetCatalog::Generation();
    const std::vector<ComponentId>& ids = scene.ComponentsOfType(TypeRegistry::Of<SpriteRenderer>());
    // Sprites and their objects lie all over memory: ask for a renderer well ahead, then, once it is
    // in, for its object, so that the loop below seldom waits on either.
    constexpr size_t kAhead = 16, kObjectAhead = 6;
    const size_t count = ids.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            if (const Component* next = scene.Get(ids[i + kAhead])) {
                const char* p = reinterpret_cast<const char*>(next);
                for (size_t at = 0; at < sizeof(SpriteRenderer); at += 64) __builtin_prefetch(p + at);
                __builtin_prefetch(p + sizeof(SpriteRenderer) - 1);
            }
        if (i + kObjectAhead < count)
            if (const Component* next = scene.Get(ids[i + kObjectAhead]))
                if (const GameObject* o = scene.Get(next->object().id())) {
                    __builtin_prefetch(o);  // its position may straddle into the next line
                    __builtin_prefetch(reinterpret_cast<const char*>(o) + 40);
                }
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
        keys_.push_back({SortKey(sr->sortingOrder, p.z), static_cast<uint32_t>(items_.size())});
        items_.push_back({dst, sr->color, asset, sr->flipX, sr->drawMode == SpriteDrawMode::Sliced});
    }
    SortKeys();

    // From the items alone: the sprites themselves have left the cache by now.
    list.commands.reserve(list.commands.size() + items_.size());
    for (const Key& key : keys_) {
        const Item& item = items_[key.item];
        DrawCommand& c = list.commands.emplace_back();
        c.kind = DrawCommand::Kind::Sprite;
        c.dst = item.dst;
        c.color = item.color;
        c.sprite = item.asset->id;  // the sprite's id: its entry was checked against it
        c.flip_x = item.flip_x;
        if (item.sliced) {
            c.sliced = true;
            if (item.asset->has_slice) std::copy(item.asset->slice, item.asset->slice + 4, c.slice);
            c.slice_scale = unit / item.asset->ppu;  // borders keep their world size however far it stretches
        }
    }
}

}  // namespace engine
