/*
 * Turns text such as "width: 50%; color: #fff" into fields of a Style, and copies chosen
 * properties from one Style to another. ApplyDeclarations finds each property's setter in a table,
 * and the setter hands the value to one of the small parsers, which answer bad text with false. A
 * second table, keyed by the same names, gives CopyDeclaredProperties the member behind each
 * property. A new property therefore needs an entry in both tables.
 */
#include "engine/ui/style.h"

#include <cassert>
#include <cctype>
#include <charconv>
#include <functional>
#include <map>
#include <vector>

namespace engine::ui {
namespace {

// The result is a view into the caller's text and must not outlive it. The casts keep bytes above
// 127 from reaching isspace as negative numbers, which it does not accept.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Splits on whitespace, keeping "rgb(1, 2, 3)" together.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        // Trailing spaces lead here with nothing left; without the break an empty word would be
        // added and the callers' word counts would be off.
        if (i >= s.size()) break;
        const size_t start = i;
        int depth = 0;
        // Spaces end a word only outside brackets, so "red rgb(1, 2, 3)" gives two words. A
        // bracket that is never closed takes the rest of the text into its word.
        while (i < s.size() && (depth > 0 || !std::isspace(static_cast<unsigned char>(s[i])))) {
            if (s[i] == '(') ++depth;
            if (s[i] == ')') --depth;
            ++i;
        }
        out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Succeeds only if the whole text is one number. For "12px" it returns false with 12 already
// written to `out`, so callers must not count on `out` being untouched after a failure.
bool ParseFloat(std::string_view s, float& out) {
    s = Trim(s);
    if (s.empty()) return false;
    // from_chars reads a leading minus but not a leading plus.
    if (s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// A number with an optional unit suffix; `unit` receives the suffix.
bool ParseNumberWithUnit(std::string_view s, float& value, std::string_view& unit) {
    s = Trim(s);
    size_t i = 0;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' || s[i] == '-' ||
                            s[i] == '+' || s[i] == 'e' || s[i] == 'E')) {
        // 'e' belongs to the number only when followed by a digit or sign ("1e3"), not to "em".
        if ((s[i] == 'e' || s[i] == 'E') &&
            (i + 1 >= s.size() || !(std::isdigit(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '-')))
            break;
        ++i;
    }
    // "12px" splits into "12" and "px", "1e-3s" into "1e-3" and "s". The scan only finds where the
    // number may end: "1-2" passes it whole and is then refused by ParseFloat.
    unit = s.substr(i);
    return ParseFloat(s.substr(0, i), value);
}

// Words and units are matched exactly, in lower case, and the unit must touch the number: "50%" is
// read, "50 %" is not. `out` is written only on success.
bool ParseLength(std::string_view s, Length& out) {
    s = Trim(s);
    if (s == "auto") {
        out = Length::Auto();
        return true;
    }
    float v;
    std::string_view unit;
    if (!ParseNumberWithUnit(s, v, unit)) return false;
    if (unit == "px" || (unit.empty())) {
        out = Length::Px(v);
    } else if (unit == "%") {
        out = Length::Percent(v);
    } else {
        return false;
    }
    return true;
}

// For fields that hold a plain float: "auto" and percentages are good lengths but are refused
// here, as the field could not record which unit was meant.
bool ParsePixels(std::string_view s, float& out) {
    Length l;
    if (!ParseLength(s, l) || l.unit != Length::Unit::Px) return false;
    out = l.value;
    return true;
}

bool ParseSeconds(std::string_view s, float& out) {
    float v;
    std::string_view unit;
    if (!ParseNumberWithUnit(s, v, unit) || v < 0) return false;
    // Durations are kept in seconds: "0.25s", "0.25" and "250ms" all store 0.25.
    if (unit == "s" || unit.empty()) {
        out = v;
    } else if (unit == "ms") {
        out = v / 1000.0f;
    } else {
        return false;
    }
    return true;
}

// CSS shorthand: one to four values for top, right, bottom, left.
template <class T, class Parse>
bool ParseSides(std::string_view s, Sides<T>& out, Parse parse) {
    const auto w = Words(s);
    if (w.empty() || w.size() > 4) return false;
    // The values are gathered apart from `out`, which stays as it was if any word is bad.
    std::vector<T> v(w.size());
    for (size_t i = 0; i < w.size(); ++i)
        if (!parse(w[i], v[i])) return false;
    // A missing left copies right and a missing bottom copies top. "4px 8px" gives 4 above and
    // below and 8 at both sides; "1px 2px 3px" gives top 1, right 2, bottom 3, left 2.
    switch (v.size()) {
        case 1:
            out = {v[0], v[0], v[0], v[0]};
            break;
        case 2:
            out = {v[0], v[1], v[0], v[1]};
            break;
        case 3:
            out = {v[0], v[1], v[2], v[1]};
            break;
        default:
            out = {v[0], v[1], v[2], v[3]};
            break;
    }
    return true;
}

// E can be any type a word maps to, a bool included (see text-overflow). Case matters, and `out`
// is unchanged when no word fits.
template <class E>
bool ParseKeyword(std::string_view s, E& out, std::initializer_list<std::pair<std::string_view, E>> words) {
    s = Trim(s);
    for (const auto& [word, value] : words)
        if (s == word) {
            out = value;
            return true;
        }
    return false;
}

// Shared by align-items and align-self, so both accept "auto". In align-self it defers to the
// parent's align-items; if that is auto too, the layout takes stretch.
bool ParseAlign(std::string_view s, Align& out) {
    return ParseKeyword(s, out,
                        {{"auto", Align::Auto},
                         {"flex-start", Align::FlexStart},
                         {"center", Align::Center},
                         {"flex-end", Align::FlexEnd},
                         {"stretch", Align::Stretch}});
}

// "0.5 1" or "0.5" for both axes.
bool ParsePair(std::string_view s, Vec2& out, bool (*parse)(std::string_view, float&)) {
    const auto w = Words(s);
    if (w.empty() || w.size() > 2) return false;
    // `parse` decides what a word may be: pixels for translate, plain numbers for scale, origin
    // words for transform-origin.
    float a, b;
    if (!parse(w[0], a)) return false;
    b = a;
    if (w.size() == 2 && !parse(w[1], b)) return false;
    out = {a, b};
    return true;
}

// Gives a fraction of the box, 0 at the left or top and 1 at the right or bottom, which the layout
// multiplies by the box's size. It is not told which axis it reads, so the caller must put the
// words in x, y order.
bool ParseOriginWord(std::string_view s, float& out) {
    if (s == "left" || s == "top") {
        out = 0;
        return true;
    }
    if (s == "center") {
        out = 0.5f;
        return true;
    }
    if (s == "right" || s == "bottom") {
        out = 1;
        return true;
    }
    Length l;
    // "25%" gives 0.25. Pixels, and so a bare "0" too, are refused: the box's size is not known
    // here, so they cannot be made into a fraction.
    if (!ParseLength(s, l) || l.unit != Length::Unit::Percent) return false;
    out = l.value / 100.0f;
    return true;
}

// Never fails: any text is taken as a name, so a misspelt sprite is not reported from here.
bool ParseSprite(std::string_view s, std::string& out) {
    s = Trim(s);
    // The 5 counts "url(" and ")": "url(hud)" has 8 characters, which leaves 3 from position 4.
    // Brackets come off before quotes, so a quoted name inside url() loses both.
    if (s.starts_with("url(") && s.ends_with(")")) s = Trim(s.substr(4, s.size() - 5));
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    if (s == "none") s = {};
    out = std::string(s);
    return true;
}

using Setter = std::function<bool(std::string_view, Style&)>;
using PropertyTable = std::map<std::string, Setter, std::less<>>;

// Built once, on the first call, and only read after that. A setter returns false for a bad value
// but may have changed the Style by then, so it must be run on a copy that is dropped on failure,
// as ApplyDeclarations does.
const PropertyTable& Properties() {
    static const PropertyTable table = [] {
        PropertyTable t;
        t["display"] = [](std::string_view v, Style& s) {
            return ParseKeyword(v, s.display, {{"flex", Display::Flex}, {"none", Display::None}});
        };
        t["visibility"] = [](std::string_view v, Style& s) {
            return ParseKeyword(v, s.visibility,
                                {{"visible", Visibility::Visible}, {"hidden", Visibility::Hidden}});
        };
        t["position"] = [](std::string_view v, Style& s) {
            return ParseKeyword(v, s.position,
                                {{"relative", Position::Relative}, {"absolute", Position::Absolute}});
        };
        t["left"] = [](std::string_view v, Style& s) { return ParseLength(v, s.left); };
        t["top"] = [](std::string_view v, Style& s) { return ParseLength(v, s.top); };
        t["right"] = [](std::string_view v, Style& s) { return ParseLength(v, s.right); };
        t["bottom"] = [](std::string_view v, Style& s) { return ParseLength(v, s.bottom); };
        t["width"] = [](std::string_view v, Style& s) { return ParseLength(v, s.width); };
        t["height"] = [](std::string_view v, Style& s) { return ParseLength(v, s.height); };
        t["flex-grow"] = [](std::string_view v, Style& s) {
            // An example of that: for "-1" the field already holds -1 when the range check refuses
            // it.
            return ParseFloat(v, s.flexGrow) && s.flexGrow >= 0;
        };
        t["flex-shrink"] = [](std::string_view v, Style& s) {
            return ParseFloat(v, s.flexShrink) && s.flexShrink >= 0;
        };
        t["flex-direction"] = [](std::string_view v, Style& s) {
            return ParseKeyword(v, s.flexDirection,
                                {{"column", FlexDirection::Column}, {"row", FlexDirection::Row}});
        };
        t["align-items"] = [](std::string_view v, Style& s) { return ParseAlign(v, s.alignItems); };
        t["align-self"] = [](std::string_view v, Style& s) { return ParseAlign(v, s.alignSelf); };
        t["justify-content"] = [](std::string_view v, Style& s) {
            return ParseKeyword(v, s.justifyContent,
                                {{"flex-start", Justify::FlexStart},
                                 {"center", Justify::Center},
                                 {"flex-end", Justify::FlexEnd},
                                 {"space-between", Justify::SpaceBetween},
                                 {"space-around", Justify::SpaceAround}});
        };
        // Sides: shorthand and each side alone.
        auto sides = [&t](std::string_view prefix, std::string_view suffix, auto member, auto parse) {
            // The stored setters outlive this helper, so they hold `member` and `parse` by value;
            // only the table is taken by reference, and only while it is being filled.
            t[std::string(prefix) + std::string(suffix)] = [member, parse](std::string_view v, Style& s) {
                return ParseSides(v, s.*member, parse);
            };
            const char* side_names[4] = {"top", "right", "bottom", "left"};
            for (int i = 0; i < 4; ++i) {
                // The side goes between prefix and suffix: "border" with "-width" gives
                // "border-top-width", and "margin" with no suffix gives "margin-top".
                t[std::string(prefix) + "-" + side_names[i] + std::string(suffix)] = [member, parse, i](
                                                                                         std::string_view v,
                                                                                         Style& s) {
                    auto& all = s.*member;
                    // Only the one side is written, so order matters: "margin: 4px; margin-left:
                    // 0" ends with 0 at the left and 4 elsewhere, while the reverse order ends
                    // with 4 on all sides.
                    auto* side = i == 0 ? &all.top : i == 1 ? &all.right : i == 2 ? &all.bottom : &all.left;
                    return parse(Trim(v), *side);
                };
            }
        };
        sides("margin", "", &Style::margin, &ParsePixels);
        sides("padding", "", &Style::padding, &ParsePixels);
        sides("border", "-width", &Style::borderWidth, &ParsePixels);
        sides("border", "-color", &Style::borderColor,
              [](std::string_view v, Color& c) { return ParseColor(v, c); });
        t["background-color"] = [](std::string_view v, Style& s) { return ParseColor(v, s.backgroundColor); };
        t["background-image"] = [](std::string_view v, Style& s) {
            return ParseSprite(v, s.backgroundImage);
        };
        t["background-image-tint"] = [](std::string_view v, Style& s) {
            return ParseColor(v, s.backgroundImageTint);
        };
        t["background-slice"] = [](std::string_view v, Style& s) {
            // left, bottom, right, top as the sprite catalog writes them; one value for all four
            const auto w = Words(v);
            if (w.size() != 1 && w.size() != 4) return false;
            // All four numbers are read before any is stored. With a single word the index stays
            // at 0, so "8" is read four times.
            float f[4];
            for (size_t i = 0; i < 4; ++i)
                if (!ParsePixels(w[w.size() == 1 ? 0 : i], f[i]) || f[i] < 0) return false;
            for (int i = 0; i < 4; ++i) s.backgroundSlice[i] = f[i];
            return true;
        };
        t["color"] = [](std::string_view v, Style& s) { return ParseColor(v, s.color); };
        t["font-size"] = [](std::string_view v, Style& s) {
            return ParsePixels(v, s.fontSize) && s.fontSize > 0;
        };
        t["text-align"] = [](std::string_view v, Style& s) {
            return ParseKeyword(
                v, s.textAlign,
                {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
        };
        t["text-overflow"] = [](std::string_view v, Style& s) {
            // Kept as a bool rather than an enum: "shrink" is true, "visible" is false.
            return ParseKeyword(v, s.shrinkTextToFit, {{"visible", false}, {"shrink", true}});
        };
        t["translate"] = [](std::string_view v, Style& s) { return ParsePair(v, s.translate, &ParsePixels); };
        t["scale"] = [](std::string_view v, Style& s) { return ParsePair(v, s.scale, &ParseFloat); };
        t["transform-origin"] = [](std::string_view v, Style& s) {
            const auto w = Words(v);
            if (w.size() == 1) {  // one value: the other axis stays centred
                float f;
                if (!ParseOriginWord(w[0], f)) return false;
                // A lone word sets x unless it can only mean y: "top" gives (0.5, 0), "left" gives
                // (0, 0.5) and "25%" gives (0.25, 0.5).
                const bool vertical = w[0] == "top" || w[0] == "bottom";
                s.transformOrigin = vertical ? Vec2{0.5f, f} : Vec2{f, 0.5f};
                return true;
            }
            // ParsePair reads x first, so words given as y, x are swapped: "top left" becomes
            // "left top", giving (0, 0), and "center left" becomes "left center", giving (0, 0.5).
            // Other pairs, such as "25% 75%", are taken as x, y below.
            if (w.size() == 2 && (w[0] == "top" || w[0] == "bottom" || w[1] == "left" || w[1] == "right"))
                return ParsePair(std::string(w[1]) + " " + std::string(w[0]), s.transformOrigin,
                                 &ParseOriginWord);
            return ParsePair(v, s.transformOrigin, &ParseOriginWord);
        };
        t["transition-duration"] = [](std::string_view v, Style& s) {
            return ParseSeconds(v, s.transitionDuration);
        };
        t["disabled-background-image"] = [](std::string_view v, Style& s) {
            return ParseSprite(v, s.disabledBackgroundImage);
        };
        t["disabled-opacity"] = [](std::string_view v, Style& s) {
            float f = 0;
            // Written as a negated range so that NaN, which from_chars can read, is refused too:
            // every comparison with it is false, so testing f < 0 || f > 1 would let it in.
            if (!ParseFloat(v, f) || !(f >= 0 && f <= 1)) return false;
            s.disabledOpacity = f;
            return true;
        };
        return t;
    }();
    return table;
}

using Copier = void (*)(const Style&, Style&);

// The Style member behind each property, for copying one property's value from one style to another.
const std::map<std::string, Copier, std::less<>>& Copiers() {
    static const std::map<std::string, Copier, std::less<>> table = [] {
        std::map<std::string, Copier, std::less<>> t;
// A macro because the member's name has to stand in the lambda's body: passing it as a value would
// need a capture, and a lambda with captures does not convert to Copier.
#define HOLDLINE_COPIES(property, member) t[property] = [](const Style& f, Style& to) { to.member = f.member; }
        HOLDLINE_COPIES("display", display);
        HOLDLINE_COPIES("visibility", visibility);
        HOLDLINE_COPIES("position", position);
        HOLDLINE_COPIES("left", left);
        HOLDLINE_COPIES("top", top);
        HOLDLINE_COPIES("right", right);
        HOLDLINE_COPIES("bottom", bottom);
        HOLDLINE_COPIES("width", width);
        HOLDLINE_COPIES("height", height);
        HOLDLINE_COPIES("flex-grow", flexGrow);
        HOLDLINE_COPIES("flex-shrink", flexShrink);
        HOLDLINE_COPIES("flex-direction", flexDirection);
        HOLDLINE_COPIES("align-items", alignItems);
        HOLDLINE_COPIES("align-self", alignSelf);
        HOLDLINE_COPIES("justify-content", justifyContent);
        HOLDLINE_COPIES("background-color", backgroundColor);
        HOLDLINE_COPIES("background-image", backgroundImage);
        HOLDLINE_COPIES("background-image-tint", backgroundImageTint);
        HOLDLINE_COPIES("color", color);
        HOLDLINE_COPIES("font-size", fontSize);
        HOLDLINE_COPIES("text-align", textAlign);
        HOLDLINE_COPIES("text-overflow", shrinkTextToFit);
        HOLDLINE_COPIES("translate", translate);
        HOLDLINE_COPIES("scale", scale);
        HOLDLINE_COPIES("transform-origin", transformOrigin);
        HOLDLINE_COPIES("transition-duration", transitionDuration);
        HOLDLINE_COPIES("disabled-opacity", disabledOpacity);
        HOLDLINE_COPIES("disabled-background-image", disabledBackgroundImage);
        t["background-slice"] = [](const Style& f, Style& to) {
            for (int i = 0; i < 4; ++i) to.backgroundSlice[i] = f.backgroundSlice[i];
        };
        // The shorthand and its single sides share one member, and each copies it whole: copying
        // "margin-top" also overwrites the right, bottom and left margins in `to`.
        for (const char* side : {"", "-top", "-right", "-bottom", "-left"}) {
            t[std::string("margin") + side] = [](const Style& f, Style& to) { to.margin = f.margin; };
            t[std::string("padding") + side] = [](const Style& f, Style& to) { to.padding = f.padding; };
            t[std::string("border") + side + "-width"] = [](const Style& f, Style& to) {
                to.borderWidth = f.borderWidth;
            };
            t[std::string("border") + side + "-color"] = [](const Style& f, Style& to) {
                to.borderColor = f.borderColor;
            };
        }
#undef HOLDLINE_COPIES
        // A property with a setter but no copier stops a debug build the first time this table is
        // used. With NDEBUG the check is gone and CopyDeclaredProperties would pass over that
        // property without a word.
        for ([[maybe_unused]] const auto& [name, setter] : Properties()) assert(t.count(name) == 1);
        return t;
    }();
    return table;
}

}  // namespace

// Only the names are used; the values are not even parsed. "width: 10px; margin-left: 4px" copies
// the width and the whole margin of `from`, whatever they are. Unknown names and pieces without a
// colon are skipped silently, unlike in ApplyDeclarations.
void CopyDeclaredProperties(std::string_view declarations, const Style& from, Style& to) {
    const auto& copiers = Copiers();
    while (!declarations.empty()) {
        const size_t semi = declarations.find(';');
        const std::string_view decl = Trim(declarations.substr(0, semi));
        // Stepping on before the checks lets `continue` go to the next piece instead of meeting
        // the same one again. The last piece needs its own case: npos + 1 wraps to 0, and substr
        // would return the same text for ever.
        declarations = semi == std::string_view::npos ? std::string_view{} : declarations.substr(semi + 1);
        const size_t colon = decl.find(':');
        if (colon == std::string_view::npos) continue;
        if (auto it = copiers.find(Trim(decl.substr(0, colon))); it != copiers.end()) it->second(from, to);
    }
}

// `out` is written only when the whole text is a good colour. Hex digits may be in either case,
// but rgb, rgba and the colour names must be lower case.
bool ParseColor(std::string_view text, Color& out) {
    const std::string_view s = Trim(text);
    if (s.empty()) return false;
    if (s[0] == '#') {
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        std::vector<int> d;
        for (char c : s.substr(1)) {
            if (hex(c) < 0) return false;
            d.push_back(hex(c));
        }
        if (d.size() == 3) {
            // A single digit means the same digit twice, and d * 16 + d is d * 17: "f" gives 255,
            // and "8" gives 136, the same as "88".
            out = Color::FromRgba8(uint8_t(d[0] * 17), uint8_t(d[1] * 17), uint8_t(d[2] * 17));
            return true;
        }
        if (d.size() != 6 && d.size() != 8) return false;
        // Each channel takes two digits, starting at 0, 2, 4 and 6: "#ffcc00" gives 255, 204 and
        // 0. With six digits there is no fourth pair to read, so alpha is set to 255, opaque.
        auto byte = [&](size_t i) { return uint8_t(d[i] * 16 + d[i + 1]); };
        out = Color::FromRgba8(byte(0), byte(2), byte(4), d.size() == 8 ? byte(6) : 255);
        return true;
    }
    if (s.starts_with("rgb(") || s.starts_with("rgba(")) {
        if (s.back() != ')') return false;
        const bool alpha = s[3] == 'a';
        // Takes off the prefix and the closing bracket: 4 + 1 characters for rgb, 5 + 1 for rgba.
        std::string_view inner = s.substr(alpha ? 5 : 4, s.size() - (alpha ? 6 : 5));
        std::vector<float> v;
        while (!inner.empty()) {
            const size_t comma = inner.find(',');
            float f;
            // ParseFloat trims, so spaces around the commas do no harm. An empty item or a
            // percentage makes the whole colour bad.
            if (!ParseFloat(inner.substr(0, comma), f)) return false;
            v.push_back(f);
            inner = comma == std::string_view::npos ? std::string_view{} : inner.substr(comma + 1);
        }
        // The count must match the name: rgb with an alpha, or rgba without one, is refused.
        if (v.size() != (alpha ? 4u : 3u)) return false;
        for (int i = 0; i < 3; ++i)
            if (v[i] < 0 || v[i] > 255) return false;
        if (alpha && (v[3] < 0 || v[3] > 1)) return false;
        // Colour channels are written from 0 to 255 but alpha from 0 to 1, so only the first three
        // are divided: "rgba(255, 0, 51, 0.5)" gives (1, 0, 0.2, 0.5).
        out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, alpha ? v[3] : 1.0f};
        return true;
    }
    // The keys are views of string literals, which last as long as the program, so the map needs
    // no strings of its own.
    static const std::map<std::string_view, Color> names = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},       {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"transparent", {0, 0, 0, 0}}, {"clear", {0, 0, 0, 0}},
    };
    if (auto it = names.find(s); it != names.end()) {
        out = it->second;
        return true;
    }
    return false;
}

// A bad declaration is skipped and the rest still apply; false means at least one was bad, not
// that nothing changed. `problems` may be null; otherwise messages are added after what it already
// holds, one to a line.
bool ApplyDeclarations(std::string_view declarations, Style& style, std::string* problems) {
    bool all_ok = true;
    auto complain = [&](std::string_view what) {
        all_ok = false;
        if (problems) {
            if (!problems->empty()) *problems += '\n';
            *problems += what;
        }
    };
    while (!declarations.empty()) {
        const size_t semi = declarations.find(';');
        const std::string_view decl = Trim(declarations.substr(0, semi));
        declarations = semi == std::string_view::npos ? std::string_view{} : declarations.substr(semi + 1);
        // Empty pieces are no error: they come from a semicolon at the end or two in a row.
        if (decl.empty()) continue;
        // Only the first colon divides the piece, so a value may hold colons of its own.
        const size_t colon = decl.find(':');
        if (colon == std::string_view::npos) {
            complain("'" + std::string(decl) + "' is not 'property: value'");
            continue;
        }
        const std::string_view property = Trim(decl.substr(0, colon));
        const std::string_view value = Trim(decl.substr(colon + 1));
        const auto& table = Properties();
        auto it = table.find(property);
        if (it == table.end()) {
            complain("unknown style property '" + std::string(property) + "'");
            continue;
        }
        Style attempt = style;  // a bad value leaves the style as it was
        if (!it->second(value, attempt)) {
            complain("bad value '" + std::string(value) + "' for '" + std::string(property) + "'");
            continue;
        }
        // The next declaration starts from this result, so a later one wins over an earlier one
        // for the same field.
        style = std::move(attempt);
    }
    return all_ok;
}

}  // namespace engine::ui
