#pragma once
// What a frame draws, in painter's order, in window pixels (origin top-left). The world's sprites come
// first, then the UI. A renderer backend consumes it; headless tests inspect it.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A sprite id as draw commands carry it: a pointer to the one shared copy of the id, so that drawing a
// sprite copies a pointer instead of a string and a backend can key its images by it. The shared copies
// live as long as the program (a game names a few hundred sprites). Made on the main thread only.
class SpriteName {
  public:
    SpriteName() = default;
    explicit SpriteName(std::string_view id) : name_(Intern(id)) {}
    SpriteName& operator=(std::string_view id) {
        name_ = Intern(id);
        return *this;
    }

    const std::string& str() const { return *name_; }
    operator const std::string&() const { return *name_; }  // NOLINT(google-explicit-constructor)
    bool empty() const { return name_->empty(); }

    // Equal ids share one copy.
    friend bool operator==(SpriteName a, SpriteName b) { return a.name_ == b.name_; }
    friend bool operator==(SpriteName a, std::string_view id) { return *a.name_ == id; }
    friend void PrintTo(SpriteName name, std::ostream* out);

  private:
    static const std::string* Intern(std::string_view id);
    static inline const std::string kNone;
    const std::string* name_ = &kNone;
};

struct DrawCommand {
    // Every field has its initializer; a written-out constructor keeps `DrawCommand()` from clearing
    // the whole command first, which drawing thousands of sprites a frame would pay for.
    DrawCommand() {}  // NOLINT(modernize-use-equals-default)

    enum class Kind : uint8_t { Sprite, Rect, Border, Text };
    // What a plain sprite needs comes first, in one cache line.
    Kind kind = Kind::Rect;
    bool sliced = false;       // nine-slice the sprite by its slice borders (Sprite)
    bool flip_x = false;       // (Sprite)
    Rect dst;                  // where, in window pixels
    Color color;               // tint for sprites, fill for rects, text colour
    SpriteName sprite;         // sprite id (Sprite)
    Rect clip;                 // empty: no clipping
    float slice[4] = {0, 0, 0, 0};  // nine-slice borders in image pixels: left, bottom, right, top (Sprite)
    float slice_scale = 1;     // scale of the slice borders on screen (Sprite)
    float font_size = 16;            // pixels (Text)
    int align = 0;                   // -1 left, 0 centre, 1 right within dst (Text)
    std::string text;                // (Text), UTF-8
    float border[4] = {0, 0, 0, 0};  // top, right, bottom, left widths (Border)
    Color border_colors[4];          // top, right, bottom, left (Border)
};

struct DrawList {
    Color clear = Color::FromRgba8(0, 0, 0);
    std::vector<DrawCommand> commands;
    void Clear() { commands.clear(); }
};

}  // namespace engine
