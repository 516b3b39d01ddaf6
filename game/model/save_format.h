#pragma once
// The save file's binary form: one object graph in MS-NRBF (the .NET binary serialization format),
// holding a SaveFileList and its three List<int> members. The reader treats its input as untrusted:
// every count is checked against the bytes that remain, nesting is bounded, and any fault gives an
// error text instead of a partly filled record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/model/save_file_list.h"

namespace game {

// Larger inputs are refused outright; a real save is a few hundred bytes.
inline constexpr size_t kMaxSaveFileBytes = 4 * 1024 * 1024;

struct SaveWriteOptions {
    // Empty lists refer to one shared empty items array, as the lists of older saves do.
    bool shareEmptyItems = true;
};

// Why a record cannot be written as it stands (a time out of range); empty when it can.
std::string SaveRecordProblem(const SaveFileList& record);

std::vector<uint8_t> WriteSaveFileBytes(const SaveFileList& record, const SaveWriteOptions& options = {});

struct SaveReadResult {
    std::shared_ptr<SaveFileList> record;  // set on success only
    std::string error;                     // set on failure only

    explicit operator bool() const { return record != nullptr; }
};

SaveReadResult ReadSaveFileBytes(std::span<const uint8_t> bytes);

}  // namespace game
