/*
 * Picks the level goal by the kind of level running; a nonzero BossLevelNumber hides the stored
 * goal without erasing it.
 */
#include "game/combat/next_level_flag.h"

#include "game/combat/levels.h"

namespace game {

int32_t NextLevelFlag::EndLevel() const {
    return Levels::BossLevelNumber != 0 ? Levels::StaticGetEndLevelCount : _endLevel;
}

void NextLevelFlag::SetEndLevel(int32_t value) {
    if (Levels::BossLevelNumber == 0) _endLevel = value;
}

}  // namespace game
