#pragma once
// The style of a UI element: what the layout, the painter and the input read. Documents set it through
// declarations ("width: 20px; border-color: #ff0000"), inline or from a style sheet; code sets the
// fields directly. Lengths are in panel pixels, which are window pixels.
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine::ui {

enum class Display { Flex, None };          // None: out of layout, drawing and input
enum class Visibility { Visible, Hidden };  // Hidden: keeps its place, is not drawn, takes no input
enum class Position { Relative, Absolute };
enum class FlexDirection { Column, Row };
enum class Align { Auto, FlexStart, Center, FlexEnd, Stretch };
enum class Justify { FlexStart, Center, FlexEnd, SpaceBetween, SpaceAround };
enum class TextAlign { Left, Center, Right };

struct Length {
    enum class Unit { Auto, Px, Percent };
    float value = 0;
    Unit unit = Unit::Auto;

    static Length Auto() { return {}; }
    static Length Px(float px) { return {px, Unit::Px}; }
    static Length Percent(float pct) { return {pct, Unit::Percent}; }
    bool IsAuto() const { return unit == Unit::Auto; }
    // Pixels against a reference size (percentages), or `fallback` for auto.
    float Resolve(float reference, float fallback) const {
        switch (unit) {
            case Unit::Px:
                return value;
            case Unit::Percent:
                return reference * value / 100.0f;
            case Unit::Auto:
                break;
        }
        return fallback;
    }
    friend bool operator==(Length a, Length b) = default;
};

// Four sides in the order top, right, bottom, left.
template <class T>
struct Sides {
    T top{}, right{}, bottom{}, left{};
    void SetAll(T v) { top = right = bottom = left = v; }
    friend bool operator==(const Sides&, const Sides&) = default;
};

// The fields are grouped by who reads them every frame: first what the box layout reads (display, then
// position to the border widths, all four-byte fields), then the drawing transform, then what only the
// painter reads. Keep the layout block together: the layout keeps a bit-for-bit copy of it.
struct Style {
    Display display = Display::Flex;
    Visibility visibility = Visibility::Visible;
    Position position = Position::Relative;
    // Offsets of an absolutely positioned element from its parent's padding box.
    Length left, top, right, bottom;

    Length width, height;
    float flexGrow = 0;
    float flexShrink = 0;  // boxes keep their size unless told they may shrink
    FlexDirection flexDirection = FlexDirection::Column;
    Align alignItems = Align::Stretch;
    Align alignSelf = Align::Auto;
    Justify justifyContent = Justify::FlexStart;

    Sides<float> margin, padding;
    Sides<float> borderWidth;

    // Drawing transform, which leaves the layout alone: translation in pixels, scale about the transform
    // origin (fractions of the element's box; 0.5, 0.5 is its centre).
    Vec2 translate;
    Vec2 scale{1, 1};
    Vec2 transformOrigin{0.5f, 0.5f};
    // Seconds over which a change of translation animates; 0 moves at once.
    float transitionDuration = 0;

    Color backgroundColor{0, 0, 0, 0};
    Sides<Color> borderColor{Color{0, 0, 0, 1}, Color{0, 0, 0, 1}, Color{0, 0, 0, 1}, Color{0, 0, 0, 1}};
    Color backgroundImageTint{1, 1, 1, 1};
    // Nine-slice borders of the image (left, bottom, right, top in image pixels); all zero takes the
    // sprite's own borders from the asset catalog.
    float backgroundSlice[4] = {0, 0, 0, 0};

    Color color{1, 1, 1, 1};
    float fontSize = 16;
    TextAlign textAlign = TextAlign::Left;
    // "text-overflow: shrink": text wider than its box is drawn at a smaller size instead of spilling
    // out of it (numbers that grow without bound, in boxes of a fixed size).
    bool shrinkTextToFit = false;
    std::string backgroundImage;  // sprite id, as in content/assets/sprites ("ui/button")
    // Drawn in place of backgroundImage while the element is disabled; empty keeps backgroundImage.
    std::string disabledBackgroundImage;
    // How opaque a disabled element (or one under a disabled parent) is drawn, 0 to 1. An element that
    // shows its own disabled look (a greyed price that must stay readable) sets 1.
    float disabledOpacity = 0.5f;
};

// Applies "property: value; ..." to `style`. Unknown properties and bad values are skipped; each one is
// described in `problems` (one line each) when it is given. Returns whether everything applied.
bool ApplyDeclarations(std::string_view declarations, Style& style, std::string* problems = nullptr);

// For each property `declarations` names, copies its value from `from` to `to` (a side of margin,
// padding or border copies all four sides).
void CopyDeclaredProperties(std::string_view declarations, const Style& from, Style& to);

// "#rgb", "#rrggbb", "#rrggbbaa", "rgb(r, g, b)", "rgba(r, g, b, a)" with channels 0..255 and alpha 0..1,
// or a few names (white, black, red, green, blue, yellow, gray, transparent, clear).
bool ParseColor(std::string_view text, Color& out);

}  // namespace engine::ui
