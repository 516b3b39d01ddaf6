/*
 * Keeps floats by key in memory and writes them to one JSON file. Lookups and changes go through
 * Loaded, which reads the file at the first use; changes only mark the store dirty, and Save then
 * writes the whole map. A missing, unreadable or damaged file gives an empty store, so callers get
 * their fallbacks.
 */
#include "engine/system/preferences.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/system/data_folder.h"
#include "engine/system/files.h"
#include "engine/system/log.h"

namespace engine {
namespace {
struct Store {
    bool loaded = false;
    bool dirty = false;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, float, std::less<>> values;
};
// A few floats under short keys; far more than that is not a preferences file.
constexpr size_t kMaxFileBytes = 1 << 20;

Store& TheStore() {
    static Store store;
    return store;
}

// JSON has no NaN or infinities; they are kept as these words so that a stored value comes back.
nlohmann::json ToJson(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Widening to double is exact, so narrowing in FromJson gives back the same float; 0.1f is
    // written as 0.10000000149011612.
    return static_cast<double>(v);
}
bool FromJson(const nlohmann::json& j, float& out) {
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (!j.is_string()) return false;
    const auto& word = j.get_ref<const std::string&>();
    if (word == "NaN")
        out = std::numeric_limits<float>::quiet_NaN();
    else if (word == "Infinity")
        out = std::numeric_limits<float>::infinity();
    else if (word == "-Infinity")
        out = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

Store& Loaded() {
    Store& s = TheStore();
    if (s.loaded) return s;
    // Set before the read, so a file that fails is not read again, nor warned about, at every
    // access.
    s.loaded = true;
    const auto path = DataFolder::Path(Preferences::kFileName);
    std::error_code ec;
    if (!path || !std::filesystem::exists(*path, ec)) return s;
    const std::string where = path->string();
    std::vector<uint8_t> bytes;
    std::string error;
    if (!Files::ReadRegular(*path, kMaxFileBytes, bytes, error)) {
        Log::Warning("Cannot read the preferences file " + where + " (" + error + "); starting with none");
        return s;
    }
    const std::string text(bytes.begin(), bytes.end());
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error yields a discarded value, which is no object either.
    // This one test therefore covers broken text and valid JSON of another shape, such as [1].
    if (!doc.is_object()) {
        Log::Warning("Ignoring the damaged preferences file " + where);
        return s;
    }
    // A bad entry costs only itself. It never enters the map, so the next save that writes drops
    // it from the file.
    for (const auto& [key, value] : doc.items()) {
        float v = 0;
        if (FromJson(value, v))
            s.values[key] = v;
        else
            Log::Warning("Ignoring the preference \"" + key + "\": not a number");
    }
    return s;
}
}  // namespace

float Preferences::GetFloat(std::string_view key, float fallback) {
    const Store& s = Loaded();
    const auto it = s.values.find(key);
    // The fallback is returned but not stored, so HasKey stays false for that key.
    return it == s.values.end() ? fallback : it->second;
}

void Preferences::SetFloat(std::string_view key, float value) {
    Store& s = Loaded();
    const auto it = s.values.find(key);
    if (it != s.values.end()) {
        // An unchanged value needs no save; NaN never equals itself and -0 must not become 0.
        if (std::signbit(it->second) == std::signbit(value) &&
            (it->second == value || (std::isnan(it->second) && std::isnan(value))))
            return;
        it->second = value;
    } else {
        s.values.emplace(std::string(key), value);
    }
    s.dirty = true;
}

bool Preferences::HasKey(std::string_view key) {
    return Loaded().values.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    Store& s = Loaded();
    // Deleting an absent key changes nothing and must not cause a write.
    if (const auto it = s.values.find(key); it != s.values.end()) {
        s.values.erase(it);
        s.dirty = true;
    }
}

void Preferences::DeleteAll() {
    Store& s = Loaded();
    // Emptying the store does not remove the file; the next Save writes an empty object to it.
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

bool Preferences::Save() {
    // Uses the store without loading it: only a change sets dirty, and each change loads first, so
    // an unloaded store has nothing to write.
    Store& s = TheStore();
    if (!s.dirty) return true;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : s.values) doc[key] = ToJson(value);
    // Keys are whatever text callers chose; bytes that are not UTF-8 are replaced rather than thrown on.
    const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // On failure dirty stays set, so a later Save tries again.
    if (!DataFolder::WriteAtomically(kFileName, text)) return false;
    s.dirty = false;
    return true;
}

void Preferences::ResetForTests() {
    TheStore() = Store{};
}

}  // namespace engine
