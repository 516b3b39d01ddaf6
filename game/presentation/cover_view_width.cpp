#include "game/presentation/cover_view_width.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/world.h"

namespace game {

namespace {
constexpr float kOverlap = 0.2f;  // world units past each edge, so that rounding shows no seam
}

void CoverViewWidth::LateUpdate() {
    engine::SpriteRenderer* sprite = GetComponent<engine::SpriteRenderer>();
    const engine::Camera* camera = engine::Camera::main(scene());
    const engine::World* w = scene().world();
    if (!sprite || !camera || !w) return;
    const engine::SpriteAsset* asset = sprite->Asset();
    if (!asset || asset->ppu <= 0) return;
    const engine::Vec2 own{static_cast<float>(asset->width) / asset->ppu,
                           static_cast<float>(asset->height) / asset->ppu};
    const float view = w->ScreenSize().x / camera->PixelsPerUnit(w->ScreenSize());
    // Centred on the camera as the scenery is: the sprite must reach half the view each way. Scenery
    // another camera shows (the loading picture while play shows) is left as it is.
    const float off_centre = std::abs(gameObject().position().x - camera->gameObject().position().x);
    if (off_centre > view) return;
    const float reach = 2 * off_centre + view;
    const engine::Vec2 wanted = reach > own.x ? engine::Vec2{reach + 2 * kOverlap, own.y} : engine::Vec2{};
    if (!(sprite->size == wanted)) sprite->size = wanted;
}

}  // namespace game
