#pragma once
// The shape of the game's view. The view is always kViewHeight pixels high (the world shows the same
// height on any screen); its width follows the screen's shape from 4:3 to 21:9, so a wider screen shows
// more scenery at the sides instead of black bars. Screens wider or narrower than that get bars.
// 1280 x 720 (16:9) is the reference view the scenes are made for.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace engine {

inline constexpr float kViewHeight = 720;
inline constexpr float kReferenceViewWidth = 1280;
inline constexpr float kNarrowestAspect = 4.0f / 3.0f;
inline constexpr float kWidestAspect = 21.0f / 9.0f;

// Insets of the view that the screen covers or rounds off (a notch, rounded corners), in view pixels.
struct Insets {
    float top = 0, right = 0, bottom = 0, left = 0;
    friend bool operator==(const Insets&, const Insets&) = default;
};

// The view for a screen `points` large (any unit: window points, CSS pixels). A screen with no area
// gets the reference view.
inline Vec2 ViewForScreen(Vec2 points) {
    if (!(points.x >= 1 && points.y >= 1)) return {kReferenceViewWidth, kViewHeight};
    const float aspect = std::clamp(points.x / points.y, kNarrowestAspect, kWidestAspect);
    return {std::round(kViewHeight * aspect), kViewHeight};
}

// How large one view pixel is on that screen, in its points (the view as large as fits, centred).
inline float PointsPerViewPixel(Vec2 points, Vec2 view) {
    if (!(points.x >= 1 && points.y >= 1) || view.x <= 0 || view.y <= 0) return 1;
    return std::min(points.x / view.x, points.y / view.y);
}

// The screen's insets (in its points) as insets of the view: the part of each inset that the bars
// around a view of another shape do not already take, in view pixels.
inline Insets ViewInsets(Vec2 points, Vec2 view, Insets screen_insets) {
    const float ppv = PointsPerViewPixel(points, view);
    const float bar_x = (points.x - view.x * ppv) / 2, bar_y = (points.y - view.y * ppv) / 2;
    auto in_view = [ppv](float inset, float bar) { return std::max(0.0f, inset - bar) / ppv; };
    return {in_view(screen_insets.top, bar_y), in_view(screen_insets.right, bar_x),
            in_view(screen_insets.bottom, bar_y), in_view(screen_insets.left, bar_x)};
}

}  // namespace engine
