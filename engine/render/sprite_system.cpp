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
void SpriteSystem::SortKeys(size_t n) {
    if (n < 2) return;
    Key* keys = keys_.data();
    if (std::is_sorted(keys, keys + n, [](const Key& a, const Key& b) { return a.key < b.key; })) return;
    std::array<std::array<uint32_t, 256>, 8> counts{};
    for (size_t i = 0; i < n; ++i)
        for (int b = 0; b < 8; ++b) ++counts[b][(keys[i].key >> (8 * b)) & 0xff];
    if (spare_.size() < n) spare_.resize(n);
    Key* spare = spare_.data();
    for (int b = 0; b < 8; ++b) {
        std::array<uint32_t, 256>& count = counts[b];
        if (count[(keys[0].key >> (8 * b)) & 0xff] == n) continue;  // one value: nothing moves
        uint32_t at = 0;
        for (uint32_t& c : count) {
            const uint32_t here = c;
            c = at;
            at += here;
        }
        for (size_t i = 0; i < n; ++i) spare[count[(keys[i].key >> (8 * b)) & 0xff]++] = keys[i];
        std::swap(keys, spare);
    }
    if (keys != keys_.data()) keys_.swap(spare_);  // the sorted keys end up in keys_
}

// The keys of the first n sprites, one each, from the runs they were kept in.
void SpriteSystem::SpellOutRuns(size_t n) {
    for (size_t r = 0; r < runs_.size(); ++r) {
        const size_t end = r + 1 < runs_.size() ? runs_[r + 1].item : n;
        for (size_t i = runs_[r].item; i < end; ++i) keys_[i] = {runs_[r].key, static_cast<uint32_t>(i)};
    }
}

void SpriteSystem::Draw(World& world, DrawList& list) {
    Camera* camera = Camera::main(world.scene());
    if (!camera) return;
    AssetCatalog::Refresh();
    Scene& scene = world.scene();
    const Vec2 screen = world.ScreenSize();
    const float unit = camera->PixelsPerUnit(screen);
    const Vec2 origin = camera->WorldToScreenPoint(Vec3{}, screen);  // where world (0, 0) lands

    const uint32_t generation = AssetCatalog::Generation();
    const std::vector<ComponentId>& ids = scene.ComponentsOfType(TypeRegistry::Of<SpriteRenderer>());
    const size_t count = ids.size();
    // Sized for the most sprites seen, written by index: no growth check per sprite.
    if (keys_.size() < count) keys_.resize(count);
    Key* const keys = keys_.data();
    const size_t first = list.commands.size();
    list.commands.reserve(first + count);
    size_t drawn = 0;
    // Commands are written as the sprites are met; only if their keys come out of order are they
    // moved into drawing order afterwards. Until then the keys are kept as runs of equal keys (a frame
    // has few), and only written out one per sprite once they are needed for sorting.
    bool in_order = true;
    uint64_t last_key = 0;
    runs_.clear();

    // Sprites and their objects lie all over memory: ask for a renderer well ahead, then, once it is
    // in, for its object, so that the loop below seldom waits on either. Each is looked up once and
    // waits in a small ring for its turn.
    constexpr size_t kAhead = 16, kObjectAhead = 6, kRing = 32;
    static_assert(kRing > kAhead && kAhead > kObjectAhead);
    std::array<const SpriteRenderer*, kRing> renderers;
    std::array<const GameObject*, kRing> objects;
    auto fetch = [&](size_t i) {
        const auto* sr = static_cast<const SpriteRenderer*>(scene.Get(ids[i]));
        renderers[i % kRing] = sr;
        if (!sr) return;
        const char* p = reinterpret_cast<const char*>(sr);
        for (size_t at = 0; at < sizeof(SpriteRenderer); at += 64) __builtin_prefetch(p + at);
        __builtin_prefetch(p + sizeof(SpriteRenderer) - 1);
    };
    auto fetch_object = [&](size_t i) {
        const SpriteRenderer* sr = renderers[i % kRing];
        const GameObject* o = sr ? scene.Get(sr->object().id()) : nullptr;
        objects[i % kRing] = o;
        if (!o) return;
        __builtin_prefetch(o);  // its position may straddle into the next line
        __builtin_prefetch(reinterpret_cast<const char*>(o) + 40);
    };
    for (size_t i = 0; i < std::min(kAhead, count); ++i) fetch(i);
    for (size_t i = 0; i < std::min(kObjectAhead, count); ++i) fetch_object(i);
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) fetch(i + kAhead);
        if (i + kObjectAhead < count) fetch_object(i + kObjectAhead);
        const SpriteRenderer* sr = renderers[i % kRing];
        if (!sr || !sr->isActiveAndEnabled() || sr->sprite.empty()) continue;
        const SpriteAsset* asset = sr->Asset(generation);
        if (!asset) continue;  // warned about once by the catalogue
        const GameObject* o = objects[i % kRing];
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
        const uint64_t key = SortKey(sr->sortingOrder, p.z);
        if (in_order && (key != last_key || drawn == 0)) {
            if (drawn > 0 && key < last_key) {
                in_order = false;
                SpellOutRuns(drawn);
            } else {
                runs_.push_back({key, static_cast<uint32_t>(drawn)});
            }
            last_key = key;
        }
        if (!in_order) keys[drawn] = {key, static_cast<uint32_t>(drawn)};
        DrawCommand c;
        c.kind = DrawCommand::Kind::Sprite;
        c.dst = dst;
        c.color = sr->color;
        c.sprite = asset->id;  // the sprite's id: its entry was checked against it, and is shared
        c.flip_x = sr->flipX;
        if (sr->drawMode == SpriteDrawMode::Sliced) {
            static constexpr float kNoBorders[4] = {0, 0, 0, 0};
            // Borders keep their world size however far the sprite stretches.
            list.SetSlice(c, asset->has_slice ? asset->slice : kNoBorders, unit / asset->ppu);
        }
        list.commands.push_back(c);
        ++drawn;
    }
    if (in_order) return;  // the usual case

    SortKeys(drawn);
    DrawCommand* const out = list.commands.data() + first;
    spare_commands_.assign(out, out + drawn);
    for (size_t k = 0; k < drawn; ++k) out[k] = spare_commands_[keys_[k].item];
}

}  // namespace engine
