#include "engine/system/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;  // as the system's own path look-up allows
constexpr const char* kTempMark = ".tmp-";

// Reads errno as it stands, so it has to run before any clean-up such as close or unlink, which
// may overwrite it.
std::string Errno(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// A rename changes the folder rather than the file, so the folder needs its own fsync for the new
// name to survive a power loss.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // best effort: the rename itself already happened
    ::fsync(fd);
    ::close(fd);
}

// "<name>.tmp-<pid>-XXXXXX" of a process that no longer runs, or the fixed "<name>.tmp" earlier
// versions wrote: what a killed write leaves behind.
void RemoveStaleTemporaries(const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string name = target.filename().string();
    const std::string prefix = name + kTempMark;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string entry_name = entry->d_name;
        bool stale = entry_name == name + ".tmp";
        if (entry_name.starts_with(prefix)) {
            const std::string rest = entry_name.substr(prefix.size());
            char* end = nullptr;
            // strtol reports an overflowing number only through errno, so an older value has to be
            // cleared first.
            errno = 0;
            const long pid = std::strtol(rest.c_str(), &end, 10);
            // For "a.tmp-123-Ab12Cd" the rest is "123-Ab12Cd" and pid becomes 123. Signal 0 only
            // probes: ESRCH means no such process, while EPERM means one runs under another user,
            // so its file stays. The pid must be positive because kill treats 0 and negative
            // numbers as process groups.
            stale = errno == 0 && end != rest.c_str() && *end == '-' && pid > 0 && pid != ::getpid() &&
                    ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        }
        if (stale) ::unlink((folder / entry_name).c_str());
    }
    ::closedir(dir);
}

}  // namespace

fs::path Files::FollowLinks(const fs::path& file, std::string& error) {
    fs::path at = file;
    // Follows at most 40 links; the extra pass looks at what the fortieth one points to.
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT) return at;  // a missing file, or a link to one: written there
            error = Errno("cannot look at " + at.string());
            return {};
        }
        if (!S_ISLNK(st.st_mode)) return at;
        std::error_code ec;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) {
            error = "cannot read the link " + at.string() + ": " + ec.message();
            return {};
        }
        // A relative link counts from the folder that holds it: "/a/save" pointing to "b/c" leads
        // to "/a/b/c".
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    error = "too many links from " + file.string();
    return {};
}

bool Files::ReadRegular(const fs::path& file, size_t limit, std::vector<uint8_t>& out, std::string& error) {
    // Opening a pipe without O_NONBLOCK waits for a writer that may never come.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = Errno("cannot open the file");
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "cannot open the file: not a regular file";
        ::close(fd);
        return false;
    }
    // Room for the size the file has now (it may still grow) and one byte more, which tells an
    // oversized file without reading it all: a save of a few hundred bytes does not take the limit's
    // worth of memory.
    out.resize(std::min(static_cast<size_t>(std::max<off_t>(st.st_size, 0)), limit) + 1);
    size_t got = 0;
    while (got <= limit) {
        if (got == out.size()) out.resize(std::min(out.size() * 2, limit + 1));
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Errno("cannot read the file");
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > limit) {
        error = "the file is larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    out.resize(got);
    return true;
}

std::string Files::ReplaceAtomically(const fs::path& file, std::span<const uint8_t> bytes) {
    std::string error;
    const fs::path target = FollowLinks(file, error);
    if (target.empty()) return error;
    // mkstemp creates files only their owner can open, so the mode is set explicitly: that of the
    // file being replaced, or 0644 for a new one.
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        // A rename over a device, a pipe or a folder would put a regular file in its place.
        if (!S_ISREG(st.st_mode)) return target.string() + " is not a regular file";
        mode = st.st_mode & 07777;
    }
    RemoveStaleTemporaries(target);

    // The temporary sits beside the target because rename cannot cross file systems. The pid in
    // its name lets RemoveStaleTemporaries tell whether its writer still runs; mkstemp fills in
    // the X's in place.
    std::string temp = target.string() + kTempMark + std::to_string(::getpid()) + "-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Errno("cannot create the temporary file");
    ::fchmod(fd, mode);
    size_t done = 0;
    // A write may take only part of the bytes, so each pass goes on from what is done. Empty input
    // skips the loop and leaves an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = Errno("cannot write the temporary file");
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (error.empty() && ::fsync(fd) != 0) error = Errno("cannot flush the temporary file");
    // The descriptor is closed even after a failure, but the first error is the one reported.
    if (::close(fd) != 0 && error.empty()) error = Errno("cannot close the temporary file");
    if (error.empty() && std::rename(temp.c_str(), target.c_str()) != 0) error = Errno("cannot replace the file");
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    SyncFolder(target.parent_path());
    return {};
}

}  // namespace engine
