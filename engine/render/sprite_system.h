#pragma once
// Draws every active, enabled sprite through the main camera: by sorting order, then farther (larger
// z) first, then in the order the sprites were made. Sprites wholly outside the view are left out.
#include <vector>

#include "engine/core/system.h"

namespace engine {

class SpriteRenderer;
struct SpriteAsset;

class SpriteSystem : public System {
  public:
    int DrawOrder() const override { return -100; }  // the world lies under everything else
    void Draw(World& world, DrawList& list) override;

  private:
    struct Item {
        int order;
        float z;
        size_t made;  // place in the scene's list of sprites, which is creation order
        Rect dst;
        const SpriteRenderer* sprite;
        const SpriteAsset* asset;
    };
    std::vector<Item> items_;  // kept between frames to reuse its storage
};

}  // namespace engine
