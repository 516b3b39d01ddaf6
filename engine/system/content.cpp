#include "engine/system/content.h"

#include <system_error>

#include <cstdlib>
#include <string_view>

namespace engine {
namespace {
struct State {
    std::filesystem::path override_dir;
    std::string seen;  // the folder Dir() gave last, as text
    bool seen_any = false;
    std::filesystem::path dir;  // the same as a path, built once per change
};
State& Get() {
    static State state;
    return state;
}
}  // namespace

std::filesystem::path Content::Dir() {
    State& st = Get();
    std::string_view now;
    if (!st.override_dir.empty())
        now = st.override_dir.native();
    else if (const char* env = std::getenv("HOLDLINE_CONTENT_DIR"); env && *env)
        now = env;
    else
        now = HOLDLINE_DEFAULT_CONTENT_DIR;
    if (!st.seen_any || now != st.seen) {
        st.seen.assign(now);
        std::filesystem::path dir(st.seen);
        if (st.seen_any && dir != st.dir) ++generation_;  // "a//b" is still "a/b"
        st.dir = std::move(dir);
        st.seen_any = true;
    }
    return st.dir;
}

void Content::SetDir(std::filesystem::path dir) {
    Get().override_dir = std::move(dir);
    Dir();  // moves the generation on only if the folder really changed
}

bool Content::Resolve(const std::string& relative, std::filesystem::path& out) {
    const std::filesystem::path rel(relative);
    if (relative.empty() || rel.is_absolute() || rel.has_root_name()) return false;
    for (const auto& part : rel)
        if (part == "..") return false;
    out = Dir() / rel;
    // A pipe or a device where content should be would block whoever reads it, for ever.
    std::error_code ec;
    const auto type = std::filesystem::status(out, ec).type();
    return type == std::filesystem::file_type::regular || type == std::filesystem::file_type::directory ||
           type == std::filesystem::file_type::not_found;
}

void Content::ResetForTests() {
    Get().override_dir.clear();
    Dir();
}

}  // namespace engine
