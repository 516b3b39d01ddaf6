/*
 * Compares two save records by the contents of their lists, so records loaded separately can be
 * equal.
 */
#include "game/economy/save_file_list.h"

namespace game {
namespace {
bool SameList(const IntList& a, const IntList& b) {
    // An absent list matches only another absent one, not an empty list.
    if (!a || !b) return !a && !b;
    return *a == *b;
}
}  // namespace

bool SameContent(const SaveFileList& a, const SaveFileList& b) {
    return SameList(a.CharacterNumber, b.CharacterNumber) &&
           SameList(a.CharacterLevelNumber, b.CharacterLevelNumber) && SameList(a.Coins, b.Coins) &&
           a.LevelNumber == b.LevelNumber && a.ChapterNumber == b.ChapterNumber && a.oldTime == b.oldTime;
}

}  // namespace game
