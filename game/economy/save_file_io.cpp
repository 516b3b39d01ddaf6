/*
 * Loads save files and replaces them so that a crash or a failed write leaves a usable copy on
 * disk. A write first checks and encodes the record, then makes the folder, copies the present
 * file to the backup if it still parses, and only then replaces the file itself. Loading and the
 * backup check share one size-limited reader, and the backup and the save go through the same
 * atomic writer. A failed write comes back as text in the result.
 */
#include "game/economy/save_file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace game {
namespace {

namespace fs = std::filesystem;

// Reads errno at the moment of the call, so it must come before any close or unlink that could
// overwrite it.
std::string Errno(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Appends to the full name instead of swapping the extension: "gamesave.data" becomes
// "gamesave.data.bak", in the same folder.
fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads at most kMaxSaveFileBytes + 1 bytes, so that an oversized file is noticed without reading it all.
bool ReadBytes(const fs::path& file, std::vector<uint8_t>& out, std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
    if (!f) {
        error = Errno("cannot open the file");
        return false;
    }
    out.resize(kMaxSaveFileBytes + 1);
    const size_t got = std::fread(out.data(), 1, out.size(), f.get());
    // A short count from fread can mean the end of the file or a failure; only ferror tells them
    // apart.
    if (std::ferror(f.get())) {
        error = Errno("cannot read the file");
        return false;
    }
    out.resize(got);
    return true;
}

void SyncFolder(const fs::path& folder) {
    // Flushing the folder makes the rename itself last through a power cut. A bare file name has
    // an empty parent path, which stands for the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // best effort: the rename itself already happened
    ::fsync(fd);
    ::close(fd);
}

// temp file, flush, rename: the target holds either the old bytes or the new ones, never a mix.
std::string WriteBytesAtomic(const fs::path& target, const std::vector<uint8_t>& bytes) {
    // The temporary file sits beside the target because rename cannot cross file systems.
    const fs::path temp = WithSuffix(target, ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Errno("cannot create the temporary file");
    std::string error;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal can interrupt the call before anything is written; that is a retry, not a
        // failure. A partial write only advances `done`, and the loop sends the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = Errno("cannot write the temporary file");
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the new name pointing at
    // incomplete contents.
    if (error.empty() && ::fsync(fd) != 0) error = Errno("cannot flush the temporary file");
    // Closes after an earlier failure too, so the descriptor is not leaked, but keeps the first
    // error as the one reported.
    if (::close(fd) != 0 && error.empty()) error = Errno("cannot close the temporary file");
    if (error.empty() && std::rename(temp.c_str(), target.c_str()) != 0)
        error = Errno("cannot replace the file");
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    SyncFolder(target.parent_path());
    return {};
}

}  // namespace

fs::path SaveBackupPath(const fs::path& file) {
    return WithSuffix(file, ".bak");
}

SaveReadResult ReadSaveFile(const fs::path& file) {
    SaveReadResult result;
    std::vector<uint8_t> bytes;
    if (!ReadBytes(file, bytes, result.error)) return result;
    return ReadSaveFileBytes(bytes);
}

SaveWriteResult WriteSaveFileAtomic(const fs::path& file, const SaveFileList& record,
                                    const SaveWriteOptions& options) {
    SaveWriteResult result;
    // Checked before the disk is touched, so a refused record changes neither the save nor its
    // backup.
    if (std::string problem = SaveRecordProblem(record); !problem.empty()) {
        result.error = problem;
        return result;
    }
    const std::vector<uint8_t> bytes = WriteSaveFileBytes(record, options);

    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            result.error = "cannot create the folder " + folder.string() + ": " + ec.message();
            return result;
        }
    }

    // Keep the previous save as the backup, but only if it is a good one: a damaged file must not
    // push out a backup that still reads.
    if (fs::exists(file, ec)) {
        std::vector<uint8_t> old;
        std::string readError;
        // The old bytes are copied as they were read, not encoded again. This has to happen while
        // the file still holds them, before the final write below.
        if (ReadBytes(file, old, readError) && ReadSaveFileBytes(old)) {
            if (std::string e = WriteBytesAtomic(SaveBackupPath(file), old); !e.empty())
                result.backupWarning = "cannot refresh the backup: " + e;
        }
    }

    result.error = WriteBytesAtomic(file, bytes);
    result.ok = result.error.empty();
    return result;
}

// Returns the new path, or an empty one with the reason in `error` if that is given. The names
// tried are ".damaged", then ".damaged-2" up to ".damaged-1000", so files set aside earlier are
// kept.
fs::path MoveSaveFileAside(const fs::path& file, std::string* error) {
    std::error_code ec;
    for (int n = 1; n <= 1000; ++n) {
        const fs::path aside = WithSuffix(file, n == 1 ? ".damaged" : ".damaged-" + std::to_string(n));
        // A name that cannot be checked counts as taken, because rename would replace an existing
        // file without a word.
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
