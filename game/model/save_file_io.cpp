#include "game/model/save_file_io.h"

#include <system_error>

#include "engine/system/files.h"

namespace game {
namespace {

namespace fs = std::filesystem;

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

bool ReadBytes(const fs::path& file, std::vector<uint8_t>& out, std::string& error) {
    return engine::Files::ReadRegular(file, kMaxSaveFileBytes, out, error);
}

}  // namespace

fs::path SaveBackupPath(const fs::path& file) {
    return WithSuffix(file, ".bak");
}

SaveReadResult ReadSaveFile(const fs::path& file) {
    SaveReadResult result;
    std::vector<uint8_t> bytes;
    if (!ReadBytes(file, bytes, result.error)) {
        if (result.error.starts_with("the file is larger")) result.error = "file too large to be a save file";
        return result;
    }
    return ReadSaveFileBytes(bytes);
}

SaveWriteResult WriteSaveFileAtomic(const fs::path& file, const SaveFileList& record,
                                    const SaveWriteOptions& options) {
    SaveWriteResult result;
    if (std::string problem = SaveRecordProblem(record); !problem.empty()) {
        result.error = problem;
        return result;
    }
    const std::vector<uint8_t> bytes = WriteSaveFileBytes(record, options);
    if (bytes.size() > kMaxSaveFileBytes) {  // the exact size, for any options
        result.error = "the record is larger than " + std::to_string(kMaxSaveFileBytes) + " bytes, the most a save file holds";
        return result;
    }

    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            result.error = "cannot create the folder " + folder.string() + ": " + ec.message();
            return result;
        }
    }

    // What the save names must be a file (or a link to one) before anything moves: a device or a pipe
    // there is never replaced, and the good save is not pushed out to the backup for nothing.
    std::string linkError;
    const fs::path target = engine::Files::FollowLinks(file, linkError);
    if (target.empty()) {
        result.error = linkError;
        return result;
    }
    if (fs::exists(target, ec) && !fs::is_regular_file(target, ec)) {
        result.error = target.string() + " is not a regular file";
        return result;
    }

    // Keep the previous save as the backup, but only if it is a good one: a damaged file must not
    // push out a backup that still reads.
    if (fs::exists(target, ec)) {
        std::vector<uint8_t> old;
        std::string readError;
        if (ReadBytes(target, old, readError) && ReadSaveFileBytes(old)) {
            if (std::string e = engine::Files::ReplaceAtomically(SaveBackupPath(file), old); !e.empty())
                result.backupWarning = "cannot refresh the backup: " + e;
        }
    }

    result.error = engine::Files::ReplaceAtomically(file, bytes);
    result.ok = result.error.empty();
    return result;
}

fs::path MoveSaveFileAside(const fs::path& file, std::string* error) {
    std::error_code ec;
    for (int n = 1; n <= 1000; ++n) {
        const fs::path aside = WithSuffix(file, n == 1 ? ".damaged" : ".damaged-" + std::to_string(n));
        if (fs::exists(aside, ec) || ec) continue;
        fs::rename(file, aside, ec);
        if (ec) {
            if (error) *error = ec.message();
            return {};
        }
        return aside;
    }
    if (error) *error = "no free name to move the file to";
    return {};
}

}  // namespace game
