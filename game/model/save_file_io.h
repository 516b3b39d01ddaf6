#pragma once
// Save files on disk. A save is written to a temporary file in the same folder, flushed to the disk and
// renamed over the old one, so a crash or a full disk never leaves a half-written save; the previous
// good save is kept beside it as "<file>.bak". No logging here: the caller decides what to say.
#include <filesystem>
#include <string>

#include "game/model/save_format.h"

namespace game {

struct SaveWriteResult {
    bool ok = false;
    std::string error;          // why the save failed (the old file is then untouched)
    std::string backupWarning;  // the save went through but the backup could not be refreshed
};

std::filesystem::path SaveBackupPath(const std::filesystem::path& file);

SaveReadResult ReadSaveFile(const std::filesystem::path& file);

SaveWriteResult WriteSaveFileAtomic(const std::filesystem::path& file, const SaveFileList& record,
                                    const SaveWriteOptions& options = {});

// Renames an unreadable save to the first free "<file>.damaged", "<file>.damaged-2", ... so that it can
// be looked at later. Returns the new path, or an empty path (with the reason in *error) on failure.
std::filesystem::path MoveSaveFileAside(const std::filesystem::path& file, std::string* error);

}  // namespace game
