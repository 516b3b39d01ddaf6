#pragma once
// Reading and replacing the player's own files (saves, preferences) safely. These paths may be links,
// and anything may sit at them: a reader never blocks on a pipe or reads a device, and a writer never
// puts a regular file in the place of a link or a device.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Files {
  public:
    // The path a chain of links ends at (the path itself when it is no link); it may not exist.
    // Empty, with the reason in `error`, for a loop of links or one that cannot be read.
    static std::filesystem::path FollowLinks(const std::filesystem::path& file, std::string& error);

    // Reads a regular file (through links) of at most `limit` bytes. False with the reason in `error`
    // when it is missing, not a regular file, larger than `limit` or unreadable.
    static bool ReadRegular(const std::filesystem::path& file, size_t limit, std::vector<uint8_t>& out,
                            std::string& error);

    // Replaces what `file` names (the target of its links) with `bytes`: written to a temporary file of
    // its own in the target's folder, flushed, then renamed over the target, so that the target holds the
    // old bytes or the new ones, never a mix, and two writers at once never share a temporary file.
    // Temporary files left by writers that were killed are removed. Refuses a target that exists and is
    // not a regular file. Empty on success, else why it failed (the target is then untouched).
    static std::string ReplaceAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes);
};

}  // namespace engine
