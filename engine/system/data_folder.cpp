/*
 * Decides where the application's data lives and turns caller-supplied names into paths inside
 * that folder. Existence checks, streams and atomic writes all go through Path(), which refuses
 * unsuitable names and asks Dir() for the folder afresh, so a changed setting or environment
 * applies from the next call. The two write routes also create missing parent folders. The state
 * is two static paths, where empty means not set.
 */
#include "engine/system/data_folder.h"

#include <cstdlib>
#include <system_error>

#include "engine/system/files.h"
#include "engine/system/log.h"

namespace engine {
namespace {
// A function-local static is built on first use, so setting the folder does not depend on
// initialization order between source files.
std::filesystem::path& StartupDir() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path& NamedDir() {
    static std::filesystem::path dir;
    return dir;
}

// A variable set to an empty string counts as unset, so the search in Dir() moves on to the next
// choice.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Creates the file's own parent, so "slots/a" gets its "slots" folder too. Success is judged by
// the error code, because create_directories also returns false when the folder already exists.
bool MakeParent(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        Log::Warning("Cannot create the data folder " + file.parent_path().string() + ": " + ec.message());
    return !ec;
}
}  // namespace

std::filesystem::path DataFolder::Dir() {
    if (!NamedDir().empty()) return NamedDir();
    if (const char* env = NonEmptyEnv("HOLDLINE_DATA_DIR")) return env;
    if (!StartupDir().empty()) return StartupDir();
    // XDG says a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "holdline";
    if (const char* home = NonEmptyEnv("HOME"))
        return std::filesystem::path(home) / ".local" / "share" / "holdline";
    return "holdline-data";  // no home at all: beside the working folder rather than nowhere
}

void DataFolder::SetDir(std::filesystem::path dir) {
    StartupDir() = std::move(dir);
}

void DataFolder::SetNamedDir(std::filesystem::path dir) {
    NamedDir() = std::move(dir);
}

std::optional<std::filesystem::path> DataFolder::Path(std::string_view name) {
    // The system reads a path only up to its first NUL, so the file opened would differ from the
    // name checked here.
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    // Only one slash is dropped: "//a" becomes "/a", which is still absolute and is refused below.
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    const std::filesystem::path rel(name);
    if (rel.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        return std::nullopt;
    bool names_a_file = false;
    // Any ".." part is refused, even in "a/../b", which would stay inside the folder.
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") names_a_file = true;
    }
    // "." or "./" would be the folder itself, not a file in it.
    if (!names_a_file || !rel.has_filename() || rel.filename() == ".") return std::nullopt;
    return Dir() / rel;
}

bool DataFolder::Exists(std::string_view name) {
    const auto path = Path(name);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

std::ifstream DataFolder::OpenRead(std::string_view name) {
    std::ifstream in;
    if (const auto path = Path(name)) in.open(*path, std::ios::binary);
    return in;
}

std::fstream DataFolder::OpenWrite(std::string_view name, WriteMode mode) {
    std::fstream out;
    const auto path = Path(name);
    if (!path) {
        Log::Warning("Refused the data file name \"" + std::string(name) + "\"");
        return out;
    }
    if (!MakeParent(*path)) return out;
    if (mode == WriteMode::InPlace) {
        // in|out never creates a file, so try that first and fall back to creating it.
        out.open(*path, std::ios::binary | std::ios::in | std::ios::out);
        if (out.is_open()) return out;
    }
    // Reached for Replace, or when the in-place open failed; a successful open clears the fail
    // state that attempt left.
    out.open(*path, std::ios::binary | std::ios::out | std::ios::trunc);
    return out;
}

bool DataFolder::WriteAtomically(std::string_view name, std::string_view bytes) {
    const auto path = Path(name);
    if (!path) {
        Log::Warning("Refused the data file name \"" + std::string(name) + "\"");
        return false;
    }
    if (!MakeParent(*path)) return false;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // An empty string means success here; any text is the reason for failure.
    if (std::string error = Files::ReplaceAtomically(*path, {data, bytes.size()}); !error.empty()) {
        Log::Warning("Cannot replace " + path->string() + ": " + error);
        return false;
    }
    return true;
}

void DataFolder::ResetForTests() {
    StartupDir().clear();
    NamedDir().clear();
}

}  // namespace engine
