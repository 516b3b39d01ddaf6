#pragma once
// What a frame draws, in painter's order, in window pixels (origin top-left). The world's sprites come
// first, then the UI. A renderer backend consumes it; headless tests inspect it.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct DrawCommand {
    // Every field has its initializer; a written-out constructor keeps `DrawCommand()` from clearing
    // the whole command first, which drawing thousands of sprites a frame would pay for.
    DrawCommand() {}  // NOLINT(modernize-use-equals-default)

    enum class Kind { Sprite, Rect, Border, Text };
    Kind kind = Kind::Rect;
    Rect dst;                  // where, in window pixels
    Color color;               // tint for sprites, fill for rects, text colour
    std::string sprite;        // sprite id (Sprite)
    bool sliced = false;       // nine-slice the sprite by its slice borders (Sprite)
    float slice[4] = {0, 0, 0, 0};  // nine-slice borders in image pixels: left, bottom, right, top (Sprite)
    float slice_scale = 1;     // scale of the slice borders on screen (Sprite)
    bool flip_x = false;       // (Sprite)
    float border[4] = {0, 0, 0, 0};  // top, right, bottom, left widths (Border)
    Color border_colors[4];          // top, right, bottom, left (Border)
    std::string text;                // (Text), UTF-8
    float font_size = 16;            // pixels (Text)
    int align = 0;                   // -1 left, 0 centre, 1 right within dst (Text)
    Rect clip;                       // empty: no clipping
};

struct DrawList {
    Color clear = Color::FromRgba8(0, 0, 0);
    std::vector<DrawCommand> commands;
    void Clear() { commands.clear(); }
};

}  // namespace engine
