/*
 * Converts a save record to JSON and back, with the checks on the way in. Reading tests the set of
 * keys first, then the three lists, the two numbers and the time, and stops at the first problem
 * with a message; an empty string means success. Fields are stored as they pass, so a failure
 * part-way leaves the earlier ones already changed. Writing checks nothing.
 */
#include "app/holdline-save/record_json.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace holdline_save {
namespace {

constexpr const char* kListKeys[] = {"CharacterNumber", "CharacterLevelNumber", "Coins"};

// Null and empty stay distinct: an absent list becomes JSON null, an empty one [].
Json ListJson(const game::IntList& list) {
    return list ? Json(*list) : Json(nullptr);
}

// Accepts only values that JSON holds as integers, so 3.0 and "3" both give nothing, as does a
// value outside low to high.
std::optional<int64_t> Integer(const Json& value, int64_t low, int64_t high) {
    int64_t v = 0;
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        // Without this test the cast would wrap large values to negative ones that could pass the
        // range check: 18446744073709551615 would become -1.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        v = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        v = value.get<int64_t>();
    } else {
        return std::nullopt;
    }
    if (v < low || v > high) return std::nullopt;
    return v;
}

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// Fills the record from the JSON, or says what is wrong with it.
}  // namespace

std::string RecordFromJson(const Json& doc, game::SaveFileList& record) {
    if (!doc.is_object()) return "the record must be a JSON object";
    for (const auto& [key, value] : doc.items()) {
        const bool known = key == "CharacterNumber" || key == "CharacterLevelNumber" || key == "Coins" ||
                           key == "LevelNumber" || key == "ChapterNumber" || key == "oldTime";
        if (!known) return "unknown key \"" + key + "\"";
    }
    // Once this loop has passed, the doc.at calls below cannot fail on a missing top-level key.
    for (const char* key :
         {"CharacterNumber", "CharacterLevelNumber", "Coins", "LevelNumber", "ChapterNumber", "oldTime"})
        if (!doc.contains(key)) return std::string("missing key \"") + key + "\"";

    // Same order as kListKeys, because one index serves both arrays.
    game::IntList* lists[] = {&record.CharacterNumber, &record.CharacterLevelNumber, &record.Coins};
    for (int i = 0; i < 3; ++i) {
        const Json& value = doc.at(kListKeys[i]);
        if (value.is_null()) {
            *lists[i] = nullptr;
            continue;
        }
        if (!value.is_array()) return std::string(kListKeys[i]) + " must be a list of integers or null";
        *lists[i] = game::MakeIntList();
        for (const Json& item : value) {
            const auto v = Integer(item, kInt32Min, kInt32Max);
            if (!v) return std::string(kListKeys[i]) + " holds a value that is not a 32-bit integer";
            (*lists[i])->push_back(static_cast<int32_t>(*v));
        }
    }
    const std::pair<const char*, int32_t*> numbers[] = {{"LevelNumber", &record.LevelNumber},
                                                        {"ChapterNumber", &record.ChapterNumber}};
    for (const auto& [key, field] : numbers) {
        const auto v = Integer(doc.at(key), kInt32Min, kInt32Max);
        if (!v) return std::string(key) + " must be a 32-bit integer";
        *field = static_cast<int32_t>(*v);
    }
    const Json& time = doc.at("oldTime");
    // Two entries with both names present leaves no room for an extra key.
    if (!time.is_object() || time.size() != 2 || !time.contains("ticks") || !time.contains("kind"))
        return "oldTime must be {\"ticks\":N,\"kind\":N}";
    const auto ticks = Integer(time.at("ticks"), 0, game::DateTime::kMaxTicks);
    if (!ticks)
        return "oldTime.ticks must be an integer from 0 to " + std::to_string(game::DateTime::kMaxTicks);
    const auto kind = Integer(time.at("kind"), 0, 2);
    if (!kind) return "oldTime.kind must be 0 (unspecified), 1 (UTC) or 2 (local)";
    record.oldTime = {*ticks, static_cast<int32_t>(*kind)};
    return {};
}

Json RecordToJson(const game::SaveFileList& r) {
    Json doc;
    doc["CharacterNumber"] = ListJson(r.CharacterNumber);
    doc["CharacterLevelNumber"] = ListJson(r.CharacterLevelNumber);
    doc["Coins"] = ListJson(r.Coins);
    doc["LevelNumber"] = r.LevelNumber;
    doc["ChapterNumber"] = r.ChapterNumber;
    // The library turns a braced list of pairs that start with strings into an object, which is
    // the shape the reader demands.
    doc["oldTime"] = {{"ticks", r.oldTime.ticks}, {"kind", r.oldTime.kind}};
    return doc;
}

}  // namespace holdline_save
