#include "engine/render/sprite_system.h"

#include <algorithm>
#include <array>
#include <cassert>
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
    if (n <= kInsertionSortMax) {
        // A few sprites (the main scene has about a dozen): the radix pass's counts cost far more.
        for (size_t i = 1; i < n; ++i) {
            const Key k = keys[i];
            size_t j = i;
            for (; j > 0 && keys[j - 1].key > k.key; --j) keys[j] = keys[j - 1];
            keys[j] = k;
        }
        return;
    }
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

// The per-sprite steps are inlined into the pass: called, they cost a fifth more per sprite.

SpriteSystem::View SpriteSystem::ViewOf(const Camera& camera, Vec2 screen) {
    return {screen, camera.PixelsPerUnit(screen), camera.WorldToScreenPoint(Vec3{}, screen)};
}

[[gnu::always_inline]] inline bool SpriteSystem::Place(const SpriteRenderer& sr, const SpriteAsset& asset, Vec3 p, const View& view, Rect& dst) {
    Vec2 size = sr.size;  // as DrawnSize, without a second look at the catalogue
    if (size.x <= 0) size.x = asset.width / asset.ppu;
    if (size.y <= 0) size.y = asset.height / asset.ppu;
    Vec2 pivot = asset.pivot;
    if (sr.flipX) pivot.x = 1 - pivot.x;  // mirrored about the object's position, like the image
    const float left = p.x - pivot.x * size.x;
    const float top = p.y + (1 - pivot.y) * size.y;
    dst = {view.origin.x + left * view.unit, view.origin.y - top * view.unit, size.x * view.unit, size.y * view.unit};
    return !(dst.x >= view.screen.x || dst.y >= view.screen.y || dst.x + dst.w <= 0 || dst.y + dst.h <= 0);
}

[[gnu::always_inline]] inline void SpriteSystem::NoteKey(uint64_t key, size_t drawn) {
    // Until a key comes out of order, equal neighbours are kept as one run (a frame has few); the
    // first one out of order spells the runs out, one key a sprite, for sorting.
    if (in_order_ && (key != last_key_ || drawn == 0)) {
        if (drawn > 0 && key < last_key_) {
            in_order_ = false;
            SpellOutRuns(drawn);
        } else {
            runs_.push_back({key, static_cast<uint32_t>(drawn)});
        }
        last_key_ = key;
    }
    if (!in_order_) keys_[drawn] = {key, static_cast<uint32_t>(drawn)};
}

[[gnu::always_inline]] inline void SpriteSystem::AddCommand(DrawList& list, const SpriteRenderer& sr, const SpriteAsset& asset, const Rect& dst,
                              float unit) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Sprite;
    c.dst = dst;
    c.color = sr.color;
    c.sprite = asset.id;  // the sprite's id: its entry was checked against it, and is shared
    c.flip_x = sr.flipX;
    if (sr.drawMode == SpriteDrawMode::Sliced) {
        static constexpr float kNoBorders[4] = {0, 0, 0, 0};
        // Borders keep their world size however far the sprite stretches.
        list.SetSlice(c, asset.has_slice ? asset.slice : kNoBorders, unit / asset.ppu);
    }
    list.commands.push_back(c);
}

void SpriteSystem::PutInOrder(DrawList& list, size_t first, size_t drawn) {
    SortKeys(drawn);
    DrawCommand* const out = list.commands.data() + first;
    spare_commands_.assign(out, out + drawn);
    for (size_t k = 0; k < drawn; ++k) out[k] = spare_commands_[keys_[k].item];
}

void SpriteSystem::Draw(World& world, DrawList& list) {
    over_ui_.clear();
    Scene& scene = world.scene();
    const Camera* camera = Camera::main(scene);
    if (!camera) return;
    list.clear = camera->backgroundColor;  // the world is seen through it, behind everything
    AssetCatalog::Refresh();
    DrawSprites(*camera, world, list, scene.ComponentsOfType(TypeRegistry::Of<SpriteRenderer>()), &over_ui_);
}

void SpriteSystem::DrawOverUi(World& world, DrawList& list) {
    if (over_ui_.empty()) return;
    const Camera* camera = Camera::main(world.scene());
    if (camera) DrawSprites(*camera, world, list, over_ui_, nullptr);
    over_ui_.clear();
}

void SpriteSystem::DrawSprites(const Camera& camera, World& world, DrawList& list, const std::vector<ComponentId>& ids,
                               std::vector<ComponentId>* over_ui) {
    Scene& scene = world.scene();
    const View view = ViewOf(camera, world.ScreenSize());
    const uint32_t generation = AssetCatalog::Generation();
    const size_t count = ids.size();
    // Sized for the most sprites seen, written by index: no growth check per sprite.
    if (keys_.size() < count) keys_.resize(count);
    const size_t first = list.commands.size();
    list.commands.reserve(first + count);
    // Commands are written as the sprites are met; only if their keys come out of order are they
    // moved into drawing order afterwards.
    size_t drawn = 0;
    in_order_ = true;
    last_key_ = 0;
    runs_.clear();
    for (size_t i = 0; i < count; ++i) {
        const auto* sr = static_cast<const SpriteRenderer*>(scene.Get(ids[i]));
        if (!sr || !sr->isActiveAndEnabled() || sr->sprite.empty()) continue;
        if (over_ui && sr->overUi) [[unlikely]] {
            over_ui->push_back(ids[i]);
            continue;
        }
        const SpriteAsset* asset = sr->Asset(generation);
        if (!asset) continue;  // warned about once by the catalogue
        const GameObject* o = scene.Get(sr->object().id());
        if (!o) continue;
        const Vec3 p = o->position();
        Rect dst;
        if (!Place(*sr, *asset, p, view, dst)) continue;  // wholly outside the view
        NoteKey(SortKey(sr->sortingOrder, p.z), drawn);
        AddCommand(list, *sr, *asset, dst, view.unit);
        ++drawn;
    }
    if (!in_order_) PutInOrder(list, first, drawn);
    assert(InDrawingOrder(drawn) && "sprites left out of their drawing order");
}

bool SpriteSystem::InDrawingOrder(size_t n) const {
    if (in_order_) {  // the runs: rising keys, each from a later sprite than the one before
        for (size_t r = 1; r < runs_.size(); ++r)
            if (!(runs_[r - 1].key < runs_[r].key) || !(runs_[r - 1].item < runs_[r].item)) return false;
        return n == 0 || (!runs_.empty() && runs_[0].item == 0);
    }
    // Sorted by key, and sprites of one key in the order met (a stable sort).
    return std::is_sorted(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(n), [](const Key& a, const Key& b) {
        return a.key != b.key ? a.key < b.key : a.item < b.item;
    });
}

}  // namespace engine
