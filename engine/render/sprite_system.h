#pragma once
// Draws every active, enabled sprite through the main camera: by sorting order, then farther (larger
// z) first, then in the order the sprites were made. Sprites wholly outside the view are left out.
// The frame is cleared to the camera's background colour. Sprites marked overUi are left to the
// SpriteOverUiSystem, which draws them in the same order after the UI.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/time/system.h"
#include "engine/core/draw_list.h"

namespace engine {

class Camera;
class SpriteRenderer;
struct SpriteAsset;

class SpriteSystem : public System {
  public:
    int DrawOrder() const override { return -100; }  // the world lies under everything else
    void Draw(World& world, DrawList& list) override;
    // The overUi sprites this frame's Draw passed over.
    void DrawOverUi(World& world, DrawList& list);

  private:
    // Sorting order and z in one number that sorts as they do; sprites are gathered in creation order,
    // so a stable sort of the keys alone gives the whole order.
    struct Key {
        uint64_t key;
        uint32_t item;
    };
    // Where world (0, 0) lands on the screen, and pixels to a world unit.
    struct View {
        Vec2 screen;
        float unit;
        Vec2 origin;
    };
    static View ViewOf(const Camera& camera, Vec2 screen);
    // The sprite's rectangle on the screen; false when it lies wholly outside.
    static bool Place(const SpriteRenderer& sr, const SpriteAsset& asset, Vec3 position, const View& view,
                      Rect& dst);
    static void AddCommand(DrawList& list, const SpriteRenderer& sr, const SpriteAsset& asset, const Rect& dst,
                           float unit);
    static uint64_t SortKey(int32_t order, float z);
    void NoteKey(uint64_t key, size_t drawn);  // the key of the drawn-th sprite drawn
    // The first n keys, stably: by insertion up to kInsertionSortMax keys, else by radix.
    void SortKeys(size_t n);
    static constexpr size_t kInsertionSortMax = 32;
    void SpellOutRuns(size_t n);
    // Whether the first n sprites stand in drawing order (checks the runs and the sort).
    bool InDrawingOrder(size_t n) const;
    void PutInOrder(DrawList& list, size_t first, size_t drawn);  // the frame's sprite commands
    // Draws the sprites of `ids` in order; those marked overUi go to `over_ui` instead when it is given.
    void DrawSprites(const Camera& camera, World& world, DrawList& list, const std::vector<ComponentId>& ids,
                     std::vector<ComponentId>* over_ui);
    std::vector<ComponentId> over_ui_;  // this frame's, kept between frames for its storage
    // Kept between frames to reuse their storage; as long as the most sprites seen, of which a frame
    // uses the first ones.
    std::vector<Key> keys_, spare_;
    std::vector<Key> runs_;  // while the keys come in order: each run's key and its first sprite
    bool in_order_ = true;   // this frame's keys so far
    uint64_t last_key_ = 0;
    std::vector<DrawCommand> spare_commands_;  // the commands while they are put in order
};

// Draws after the UI (DrawOrder 200, the UI's is 100) what the sprite system left for it.
class SpriteOverUiSystem : public System {
  public:
    explicit SpriteOverUiSystem(SpriteSystem& sprites) : sprites_(sprites) {}
    int DrawOrder() const override { return 200; }
    void Draw(World& world, DrawList& list) override { sprites_.DrawOverUi(world, list); }

  private:
    SpriteSystem& sprites_;
};

}  // namespace engine
