#pragma once
// One level set: the zombies it spawns, its kill count and the bounds of its spawn interval.
// Authored data, held in the list of the scene's Levels component.
#include <cstdint>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace game {

struct LevelsPrefabs {
    // Zombie templates; each spawn picks one uniformly. Must not be empty.
    std::vector<engine::ObjectRef> EnemyPrefabs;
    // Ordinary set: the bound the level goal grows towards. Boss set: the kills that end the boss level.
    int32_t _endLevelCount = 0;
    float _fromTime = 0;    // seconds
    float _beforeTime = 0;  // seconds
    // The chapter its group starts at. A boss level draws among the boss sets of the latest group
    // reached, so later chapters bring bosses of their own in place of the earlier ones; an ordinary
    // level plays the latest ordinary set reached (`Levels::_ordinarySets`). Unused at position 0 of
    // `Levels::_prefabs`, the ordinary set before every group.
    int32_t _fromChapter = 1;

    void Fields(engine::FieldVisitor& v) {
        v.Field("EnemyPrefabs", EnemyPrefabs);
        v.Field("_endLevelCount", _endLevelCount);
        v.Field("_fromTime", _fromTime);
        v.Field("_beforeTime", _beforeTime);
        v.Field("_fromChapter", _fromChapter);
    }
};

// Zombie kinds that join the ordinary levels from a chapter on, so that later chapters bring new kinds.
// Authored data, held in the list of the scene's Levels component.
struct ChapterEnemies {
    int32_t _fromChapter = 1;
    std::vector<engine::ObjectRef> EnemyPrefabs;

    void Fields(engine::FieldVisitor& v) {
        v.Field("_fromChapter", _fromChapter);
        v.Field("EnemyPrefabs", EnemyPrefabs);
    }
};

}  // namespace game
