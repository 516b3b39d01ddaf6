// holdline-save: shows a save file as one line of JSON, or writes one from JSON on standard input.
//
//   holdline-save show FILE    prints {"CharacterNumber":[...],...,"oldTime":{"ticks":N,"kind":N}}
//   holdline-save write FILE   reads that JSON from standard input and writes FILE (the previous
//                              good file is kept as FILE.bak)
//
// Errors are one line on standard error and exit status 1; nothing is written then.
#include <cstddef>
#include <iostream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/holdline-save/record_json.h"
#include "game/model/save_file_io.h"

namespace {

using holdline_save::Json;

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

int Show(const std::string& file) {
    const game::SaveReadResult result = game::ReadSaveFile(file);
    if (!result) return Fail("cannot read " + file + ": " + result.error);
    std::cout << holdline_save::RecordToJson(*result.record).dump() << '\n';
    return std::cout.good() ? 0 : Fail("cannot write to standard output");
}

// The JSON of the largest save the reader takes is under 50 MB (twelve characters an item at most).
constexpr size_t kMaxInputBytes = size_t{64} << 20;

int Write(const std::string& file) {
    std::string text;
    char chunk[1 << 16];
    while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(std::cin.gcount()));
        if (text.size() > kMaxInputBytes) return Fail("the input is larger than any save record");
    }
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        return Fail(std::string("malformed JSON: ") + e.what());
    }
    game::SaveFileList record;
    if (std::string problem = holdline_save::RecordFromJson(doc, record); !problem.empty())
        return Fail("bad record: " + problem);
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
