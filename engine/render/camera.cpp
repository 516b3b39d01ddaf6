/*
 * Picks a scene's main camera and converts between screen pixels and world positions. The two
 * conversions undo each other in x and y, sharing the camera's position and PixelsPerUnit; the
 * one-argument forms add the screen size from ScreenOf.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/time/world.h"

namespace engine {

Camera* Camera::main(const Scene& scene) {
    Camera* first = nullptr;
    for (ComponentId id : scene.ComponentsOfType(TypeRegistry::Of<Camera>())) {
        auto* c = static_cast<Camera*>(scene.Get(id));
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    // Null when no camera is active and enabled.
    return first;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 pixel, Vec2 screen) const {
    const Vec3 c = gameObject().position();
    const float ppu = PixelsPerUnit(screen);
    // Screen y grows downwards, hence the minus. At 1280 x 720 and size 5 a unit is 72 pixels, so
    // pixel (712, 288) lies at (1, 1) from the camera.
    return {c.x + (pixel.x - screen.x / 2) / ppu, c.y - (pixel.y - screen.y / 2) / ppu, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world, Vec2 screen) const {
    const Vec3 c = gameObject().position();
    const float ppu = PixelsPerUnit(screen);
    return {screen.x / 2 + (world.x - c.x) * ppu, screen.y / 2 - (world.y - c.y) * ppu};
}

namespace {
Vec2 ScreenOf(const Scene& scene) {
    const World* w = scene.world();
    return w ? w->ScreenSize() : Vec2{1280, 720};
}
}  // namespace

Vec3 Camera::ScreenToWorldPoint(Vec2 pixel) const { return ScreenToWorldPoint(pixel, ScreenOf(scene())); }

Vec2 Camera::WorldToScreenPoint(Vec3 world) const { return WorldToScreenPoint(world, ScreenOf(scene())); }

}  // namespace engine
