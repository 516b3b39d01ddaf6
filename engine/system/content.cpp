#include "engine/system/content.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/system/log.h"

namespace engine {
namespace {
struct State {
    std::filesystem::path override_dir;
    std::string seen;  // the folder Dir() gave last, as text
    bool seen_any = false;
    std::filesystem::path dir;  // the same as a path, built once per change
    // later.json of the folder it was read for.
    bool awaited_read = false;
    std::filesystem::path awaited_dir;
    std::map<std::string, Content::AwaitedFile, std::less<>> awaited;
};
State& Get() {
    static State state;
    return state;
}
}  // namespace

std::filesystem::path Content::Dir() {
    Notice();
    return Get().dir;
}

void Content::Notice() {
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
    State& st = Get();
    st.override_dir.clear();
    st.awaited_read = false;
    st.awaited.clear();
    Dir();
}

namespace {

constexpr size_t kMaxAwaitedFiles = 100000;
constexpr int kMaxAwaitedSide = 16384;

bool PlainRelative(const std::string& relative) {
    const std::filesystem::path rel(relative);
    if (relative.empty() || rel.is_absolute() || rel.has_root_name()) return false;
    for (const auto& part : rel)
        if (part == "..") return false;
    return true;
}

bool Present(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

// Reads later.json when the folder is not the one it was read for. Entries that are no plain path
// below the folder, or whose size is not a picture's, are left out with a warning; files already there
// are not awaited.
void ReadAwaited(State& st) {
    // Asked every frame: the folder is compared where it is kept, not copied first.
    Content::Notice();
    if (st.awaited_read && st.awaited_dir == st.dir) return;
    st.awaited_read = true;
    st.awaited_dir = st.dir;
    st.awaited.clear();
    std::ifstream in(st.awaited_dir / "later.json");
    if (!in) return;
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    const auto files = doc.is_object() ? doc.find("files") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || files == doc.end() || !files->is_array()) {
        Log::Warning("later.json: no \"files\" list; nothing is awaited");
        return;
    }
    size_t bad = 0;
    for (const nlohmann::json& entry : *files) {
        if (st.awaited.size() >= kMaxAwaitedFiles) {
            Log::Warning("later.json: more than " + std::to_string(kMaxAwaitedFiles) + " files; the rest are not awaited");
            break;
        }
        const auto path = entry.is_object() ? entry.find("path") : entry.end();
        if (!entry.is_object() || path == entry.end() || !path->is_string() || !PlainRelative(path->get<std::string>())) {
            ++bad;
            continue;
        }
        Content::AwaitedFile file;
        if (const auto size = entry.find("size"); size != entry.end()) {
            const bool ok = size->is_array() && size->size() == 2 && (*size)[0].is_number_integer() &&
                            (*size)[1].is_number_integer() && (*size)[0].get<int64_t>() > 0 &&
                            (*size)[1].get<int64_t>() > 0 && (*size)[0].get<int64_t>() <= kMaxAwaitedSide &&
                            (*size)[1].get<int64_t>() <= kMaxAwaitedSide;
            if (!ok) {
                ++bad;
                continue;
            }
            file.width = (*size)[0].get<int>();
            file.height = (*size)[1].get<int>();
        }
        // Whether it is here already is looked at when it is asked for: a file system call per entry
        // would cost the first frame more than the list is worth.
        st.awaited.emplace(std::filesystem::path(path->get<std::string>()).lexically_normal().generic_string(), file);
    }
    if (bad) Log::Warning("later.json: " + std::to_string(bad) + " entries without a plain path or a picture's size left out");
}

}  // namespace

const Content::AwaitedFile* Content::Awaited(std::string_view relative) {
    State& st = Get();
    ReadAwaited(st);
    if (st.awaited.empty()) return nullptr;
    const auto it = st.awaited.find(relative);
    if (it == st.awaited.end()) return nullptr;
    if (!it->second.looked) {
        it->second.looked = true;
        if (Present(st.awaited_dir / it->first)) {
            st.awaited.erase(it);
            return nullptr;
        }
    }
    return &it->second;
}

bool Content::AnyAwaited() {
    State& st = Get();
    ReadAwaited(st);
    return !st.awaited.empty();
}

void Content::Arrived() {
    State& st = Get();
    ReadAwaited(st);
    for (auto it = st.awaited.begin(); it != st.awaited.end();)
        it = Present(st.awaited_dir / it->first) ? st.awaited.erase(it) : std::next(it);
    ++arrivals_;
}

}  // namespace engine
