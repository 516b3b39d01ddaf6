#include "engine/system/content.h"

#include <cstdlib>

namespace engine {
namespace {
std::filesystem::path& Override() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

std::filesystem::path Content::Dir() {
    if (!Override().empty()) return Override();
    if (const char* env = std::getenv("HOLDLINE_CONTENT_DIR"); env && *env) return env;
    return HOLDLINE_DEFAULT_CONTENT_DIR;
}

void Content::SetDir(std::filesystem::path dir) { Override() = std::move(dir); }

bool Content::Resolve(const std::string& relative, std::filesystem::path& out) {
    const std::filesystem::path rel(relative);
    if (relative.empty() || rel.is_absolute() || rel.has_root_name()) return false;
    for (const auto& part : rel)
        if (part == "..") return false;
    out = Dir() / rel;
    return true;
}

void Content::ResetForTests() { Override().clear(); }

}  // namespace engine
