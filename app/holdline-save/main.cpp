// holdline-save: shows a save file as one line of JSON, or writes one from JSON on standard input.
//
//   holdline-save show FILE    prints {"CharacterNumber":[...],...,"oldTime":{"ticks":N,"kind":N}}
//   holdline-save write FILE   reads that JSON from standard input and writes FILE (the previous
//                              good file is kept as FILE.bak)
//
// Errors are one line on standard error and exit status 1; nothing is written then.
#include <cstdint>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/economy/save_file_io.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kListKeys[] = {"CharacterNumber", "CharacterLevelNumber", "Coins"};

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

int Fail(const std::string& why) {
    std::cerr << "holdline-save: " << OneLine(why) << '\n';
    return 1;
}

int Usage() {
    std::cerr << "usage: holdline-save show FILE | holdline-save write FILE < record.json\n";
    return 2;
}

Json ListJson(const game::IntList& list) {
    return list ? Json(*list) : Json(nullptr);
}

std::optional<int64_t> Integer(const Json& value, int64_t low, int64_t high) {
    int64_t v = 0;
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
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
std::string FromJson(const Json& doc, game::SaveFileList& record) {
    if (!doc.is_object()) return "the record must be a JSON object";
    for (const auto& [key, value] : doc.items()) {
        const bool known = key == "CharacterNumber" || key == "CharacterLevelNumber" || key == "Coins" ||
                           key == "LevelNumber" || key == "ChapterNumber" || key == "oldTime";
        if (!known) return "unknown key \"" + key + "\"";
    }
    for (const char* key :
         {"CharacterNumber", "CharacterLevelNumber", "Coins", "LevelNumber", "ChapterNumber", "oldTime"})
        if (!doc.contains(key)) return std::string("missing key \"") + key + "\"";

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

int Show(const std::string& file) {
    const game::SaveReadResult result = game::ReadSaveFile(file);
    if (!result) return Fail("cannot read " + file + ": " + result.error);
    const game::SaveFileList& r = *result.record;
    Json doc;
    doc["CharacterNumber"] = ListJson(r.CharacterNumber);
    doc["CharacterLevelNumber"] = ListJson(r.CharacterLevelNumber);
    doc["Coins"] = ListJson(r.Coins);
    doc["LevelNumber"] = r.LevelNumber;
    doc["ChapterNumber"] = r.ChapterNumber;
    doc["oldTime"] = {{"ticks", r.oldTime.ticks}, {"kind", r.oldTime.kind}};
    std::cout << doc.dump() << '\n';
    return std::cout.good() ? 0 : Fail("cannot write to standard output");
}

int Write(const std::string& file) {
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        return Fail(std::string("malformed JSON: ") + e.what());
    }
    game::SaveFileList record;
    if (std::string problem = FromJson(doc, record); !problem.empty()) return Fail("bad record: " + problem);
    const game::SaveWriteResult result = game::WriteSaveFileAtomic(file, record);
    if (!result.ok) return Fail("cannot write " + file + ": " + result.error);
    if (!result.backupWarning.empty())
        std::cerr << "holdline-save: warning: " << OneLine(result.backupWarning) << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string command = argv[1];
    if (command == "show") return Show(argv[2]);
    if (command == "write") return Write(argv[2]);
    return Usage();
}
