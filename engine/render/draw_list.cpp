#include "engine/render/draw_list.h"

#include <ostream>
#include <unordered_set>

namespace engine {
namespace {

struct IdHash {
    using is_transparent = void;
    size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};

}  // namespace

const std::string* SpriteName::Intern(std::string_view id) {
    if (id.empty()) return &kNone;
    // Never freed: commands and renderers hold pointers into it until the program ends. A set's
    // elements keep their place as it grows.
    static auto* names = new std::unordered_set<std::string, IdHash, std::equal_to<>>();
    auto it = names->find(id);
    if (it == names->end()) it = names->emplace(id).first;
    return &*it;
}

void PrintTo(SpriteName name, std::ostream* out) {
    *out << '"' << name.str() << '"';
}

}  // namespace engine
