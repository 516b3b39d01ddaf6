#pragma once
// An orthographic camera looking down the z axis at its object's x and y. A scene's main camera is its
// first active camera tagged "MainCamera", else its first active camera; switching cameras is
// activating their objects. From a component: `Camera::main(scene())`.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Scene;

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the visible height, in world units
    Color backgroundColor = Color::FromRgba8(12, 16, 34);

    void Fields(FieldVisitor& v) override {
        v.Field("orthographicSize", orthographicSize);
        v.Field("backgroundColor", backgroundColor);
    }

    static Camera* main(const Scene& scene);

    // Screen pixels (origin top-left) of a view `screen` pixels large, to world (z = 0), and back.
    Vec3 ScreenToWorldPoint(Vec2 pixel, Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world, Vec2 screen) const;
    // The same for the screen of the camera's own world (1280 x 720 without one).
    Vec3 ScreenToWorldPoint(Vec2 pixel) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // World units to pixels for a view of this height.
    float PixelsPerUnit(Vec2 screen) const { return screen.y / (2 * orthographicSize); }
};

}  // namespace engine
