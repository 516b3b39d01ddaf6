#pragma once
// An orthographic camera looking down the z axis at its object's x and y. The main camera is the first
// active camera tagged "MainCamera", else the first active camera; switching cameras is activating
// their objects.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the visible height, in world units
    Color backgroundColor = Color::FromRgba8(12, 16, 34);

    void Fields(FieldVisitor& v) override {
        v.Field("orthographicSize", orthographicSize);
        v.Field("backgroundColor", backgroundColor);
    }

    static Camera* main();

    // Screen pixels (origin top-left) of a view `screen` pixels large, to world (z = 0), and back.
    Vec3 ScreenToWorldPoint(Vec2 pixel, Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world, Vec2 screen) const;
    // The same for the current world's screen.
    Vec3 ScreenToWorldPoint(Vec2 pixel) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // World units to pixels for a view of this height.
    float PixelsPerUnit(Vec2 screen) const { return screen.y / (2 * orthographicSize); }
};

}  // namespace engine
