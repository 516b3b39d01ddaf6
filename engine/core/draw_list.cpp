/*
 * Builds a frame's draw commands and the side data beside them. Adding a text or border appends to
 * two vectors, and the command's index joins them, so a copied list needs both. Sprite ids are
 * interned, so comparing two names compares pointers.
 */
#include "engine/core/draw_list.h"

#include <algorithm>
#include <ostream>
#include <unordered_set>

namespace engine {
namespace {

// With is_transparent, find takes a string_view without building a string.
struct IdHash {
    using is_transparent = void;
    size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};

}  // namespace

const std::string* SpriteName::Intern(std::string_view id) {
    // Kept out of the set, so an empty id equals a default-made name.
    if (id.empty()) return &kNone;
    // Never freed: commands and renderers hold pointers into it until the program ends. A set's
    // elements keep their place as it grows.
    static auto* names = new std::unordered_set<std::string, IdHash, std::equal_to<>>();
    auto it = names->find(id);
    if (it == names->end()) it = names->emplace(id).first;
    return &*it;
}

DrawList& DrawList::operator=(const DrawList& other) {
    if (this == &other) return *this;
    clear = other.clear;
    // With room for 800, copying 1000 commands reserves 1500.
    if (commands.capacity() < other.commands.size()) commands.reserve(other.commands.size() + other.commands.size() / 2);
    commands = other.commands;  // within the capacity: copied in place
    texts = other.texts;
    borders = other.borders;
    slices = other.slices;
    return *this;
}

DrawCommand& DrawList::AddText(const std::string& text, float font_size, int align, bool shrink_to_fit) {
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommand::Kind::Text;
    // Read before the push, so the first text gets 0.
    c.extra = static_cast<uint32_t>(texts.size());
    texts.push_back({text, font_size, align, shrink_to_fit});
    // The reference holds only until commands reallocates.
    return c;
}

DrawCommand& DrawList::AddBorder(const BorderData& border) {
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommand::Kind::Border;
    c.extra = static_cast<uint32_t>(borders.size());
    borders.push_back(border);
    return c;
}

void DrawList::SetSlice(DrawCommand& c, const float slice[4], float scale) {
    c.sliced = true;
    // Replaces the command's only index, so c must not be a text or border.
    c.extra = static_cast<uint32_t>(slices.size());
    SliceData& s = slices.emplace_back();
    std::copy(slice, slice + 4, s.borders);
    s.scale = scale;
}

void PrintTo(SpriteName name, std::ostream* out) {
    *out << '"' << name.str() << '"';
}

}  // namespace engine
