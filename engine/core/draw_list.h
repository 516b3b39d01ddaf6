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

// A command carries what every kind needs, in one cache line; what only texts, borders and nine-sliced
// sprites need lies beside it in its list, found by `extra` (DrawList::TextOf, BorderOf, SliceOf). So a
// command means what it says only together with the list that holds its side data.
struct DrawCommand {
    // Every field has its initializer; a written-out constructor keeps `DrawCommand()` from clearing
    // the whole command first, which drawing thousands of sprites a frame would pay for.
    DrawCommand() {}  // NOLINT(modernize-use-equals-default)

    enum class Kind : uint8_t { Sprite, Rect, Border, Text };
    Kind kind = Kind::Rect;
    bool sliced = false;  // nine-slice the sprite by its slice borders (Sprite)
    bool flip_x = false;  // (Sprite)
    uint32_t extra = 0;   // index of the side data: a text, a border, or a sliced sprite's slice
    Rect dst;             // where, in window pixels
    Color color;          // tint for sprites, fill for rects, text colour
    SpriteName sprite;    // sprite id (Sprite)
    Rect clip;            // empty: no clipping
};
static_assert(sizeof(DrawCommand) <= 64, "a sprite command fills one cache line at most");

struct TextData {
    std::string text;            // UTF-8
    float font_size = 16;        // pixels
    int align = 0;               // -1 left, 0 centre, 1 right within dst
    bool shrink_to_fit = false;  // drawn smaller where it is wider than dst
};

struct BorderData {
    float widths[4] = {0, 0, 0, 0};  // top, right, bottom, left
    Color colors[4];                 // top, right, bottom, left
};

struct SliceData {
    float borders[4] = {0, 0, 0, 0};  // nine-slice borders in image pixels: left, bottom, right, top
    float scale = 1;                  // scale of the borders on screen
};

struct DrawList {
    Color clear = Color::FromRgba8(0, 0, 0);
    std::vector<DrawCommand> commands;
    std::vector<TextData> texts;
    std::vector<BorderData> borders;
    std::vector<SliceData> slices;

    DrawList() = default;
    DrawList(const DrawList&) = default;
    DrawList(DrawList&&) noexcept = default;
    DrawList& operator=(DrawList&&) noexcept = default;
    // The last frame is kept by copying into the same list each frame: its commands grow by half again
    // when they outgrow it, not to each new size (a growing crowd would map and unmap a new block of
    // hundreds of kilobytes every few frames).
    DrawList& operator=(const DrawList& other);

    void Clear() {
        commands.clear();
        texts.clear();
        borders.clear();
        slices.clear();
    }

    // A text or border command at the end of the list, its side data filled in: set its dst and colour.
    DrawCommand& AddText(const std::string& text, float font_size, int align, bool shrink_to_fit = false);
    DrawCommand& AddBorder(const BorderData& border);
    // Nine-slices the sprite command `c` (in this list or yet to be added to it) by these borders.
    void SetSlice(DrawCommand& c, const float slice[4], float scale = 1);

    // A command's side data; the defaults for a command of another kind, or one made without it.
    const TextData& TextOf(const DrawCommand& c) const {
        return c.kind == DrawCommand::Kind::Text && c.extra < texts.size() ? texts[c.extra] : kNoText;
    }
    const BorderData& BorderOf(const DrawCommand& c) const {
        return c.kind == DrawCommand::Kind::Border && c.extra < borders.size() ? borders[c.extra] : kNoBorder;
    }
    const SliceData& SliceOf(const DrawCommand& c) const {
        return c.sliced && c.extra < slices.size() ? slices[c.extra] : kNoSlice;
    }

  private:
    static inline const TextData kNoText;
    static inline const BorderData kNoBorder;
    static inline const SliceData kNoSlice;
};

}  // namespace engine
