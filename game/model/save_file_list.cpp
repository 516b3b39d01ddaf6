/*
 * Takes the local date-time that a save stores from the system clock, and compares two records by
 * their values, not by list identity.
 */
#include "game/model/save_file_list.h"

#include <time.h>

#include <algorithm>

namespace game {
namespace {
// The absent case is settled before either pointer is followed; an absent list and an empty one
// differ.
bool SameList(const IntList& a, const IntList& b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
}
// 0001-01-01 to 1970-01-01 in 100 ns ticks.
constexpr int64_t kUnixEpochTicks = 621355968000000000;
}  // namespace

DateTime DateTime::LocalFrom(std::chrono::system_clock::time_point now) {
    const int64_t unixTicks =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
            now.time_since_epoch())
            .count();
    const time_t seconds = std::chrono::system_clock::to_time_t(now);
    tm local{};
    // The offset in force at that moment, in seconds east of UTC; if the conversion fails, 0 is
    // used.
    const long offset = localtime_r(&seconds, &local) ? local.tm_gmtoff : 0;
    const int64_t ticks = kUnixEpochTicks + unixTicks + static_cast<int64_t>(offset) * 10000000;
    // Clamping keeps the ticks in the range the save format accepts.
    return {std::clamp<int64_t>(ticks, 0, kMaxTicks), kLocal};
}

bool SameContent(const SaveFileList& a, const SaveFileList& b) {
    return SameList(a.CharacterNumber, b.CharacterNumber) &&
           SameList(a.CharacterLevelNumber, b.CharacterLevelNumber) && SameList(a.Coins, b.Coins) &&
           a.LevelNumber == b.LevelNumber && a.ChapterNumber == b.ChapterNumber && a.oldTime == b.oldTime;
}

}  // namespace game
