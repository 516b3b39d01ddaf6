// Any bytes: the reader gives a record or an error, never a crash, a hang or a leak. A record it gives
// must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/model/save_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const game::SaveReadResult first = game::ReadSaveFileBytes(std::span(data, size));
    if (static_cast<bool>(first) == !first.error.empty()) std::abort();  // exactly one of record or error
    if (!first) return 0;
    if (!game::SaveRecordProblem(*first.record).empty()) std::abort();  // the reader let a bad time through
    const game::SaveReadResult second = game::ReadSaveFileBytes(game::WriteSaveFileBytes(*first.record));
    if (!second || !game::SameContent(*first.record, *second.record)) std::abort();
    return 0;
}
