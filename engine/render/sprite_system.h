#pragma once
// Draws every active, enabled sprite through the main camera: by sorting order, then farther (larger
// z) first, then in the order the sprites were made. Sprites wholly outside the view are left out.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/time/system.h"
#include "engine/render/draw_list.h"

namespace engine {

class SpriteSystem : public System {
  public:
    int DrawOrder() const override { return -100; }  // the world lies under everything else
    void Draw(World& world, DrawList& list) override;

  private:
    // Sorting order and z in one number that sorts as they do; sprites are gathered in creation order,
    // so a stable sort of the keys alone gives the whole order.
    struct Key {
        uint64_t key;
        uint32_t item;
    };
    static uint64_t SortKey(int32_t order, float z);
    void SortKeys(size_t n);  // the first n keys
    void SpellOutRuns(size_t n);
    // Kept between frames to reuse their storage; as long as the most sprites seen, of which a frame
    // uses the first ones.
    std::vector<Key> keys_, spare_;
    std::vector<Key> runs_;  // while the keys come in order: each run's key and its first sprite
    std::vector<DrawCommand> spare_commands_;  // the commands while they are put in order
};

}  // namespace engine
