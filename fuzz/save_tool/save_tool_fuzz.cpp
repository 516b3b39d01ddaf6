// Any text given to `holdline-save write`: either refused with a reason, or a record that the save file
// writer takes and that comes back unchanged through the file format and through the tool's own JSON;
// never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/holdline-save/record_json.h"
#include "game/model/save_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using holdline_save::Json;
    const Json doc = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return 0;
    game::SaveFileList record;
    const std::string problem = holdline_save::RecordFromJson(doc, record);
    if (!problem.empty()) return 0;
    if (!game::SaveRecordProblem(record).empty()) return 0;  // too large: refused before any file is touched

    const game::SaveReadResult back = game::ReadSaveFileBytes(game::WriteSaveFileBytes(record));
    if (!back || !game::SameContent(*back.record, record)) std::abort();
    game::SaveFileList again;
    if (!holdline_save::RecordFromJson(holdline_save::RecordToJson(record), again).empty()) std::abort();
    if (!game::SameContent(again, record)) std::abort();
    return 0;
}
