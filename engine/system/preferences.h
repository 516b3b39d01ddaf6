#pragma once
// A persistent store of floats under text keys, kept as JSON in "preferences.json" in the data
// folder. Read on first use; changes stay in memory until Save, which replaces the file atomically.
// A damaged file is ignored with a warning and replaced at the next save. Main thread only.
#include <string>
#include <string_view>

namespace engine {

class Preferences {
  public:
    static constexpr const char* kFileName = "preferences.json";

    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store when it changed since it was read or last saved; false when writing failed.
    static bool Save();

    // Forgets the store without saving; the next use reads the file again.
    static void ResetForTests();
};

}  // namespace engine
