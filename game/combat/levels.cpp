#include "game/combat/levels.h"

#include <string>

#include "engine/system/log.h"
#include "engine/system/random.h"
#include "game/model/list_extensions.h"

namespace game {

void Levels::ChangeState() {
    _levelIndex = _levelIndex + 1 > 4 ? 0 : _levelIndex + 1;
    UpdateLevelNumber();
}

void Levels::UpdateLevelNumber() {
    const int32_t s = _levelIndex == 4 ? engine::Random::Range(1, static_cast<int32_t>(_prefabs.size())) : 0;
    BossLevelNumber = s;
    StaticGetEndLevelCount = Active()._endLevelCount;
    StateChanged.Raise();
}

const LevelsPrefabs& Levels::Active() const {
    if (BossLevelNumber >= 0 && static_cast<size_t>(BossLevelNumber) < _prefabs.size())
        return _prefabs[static_cast<size_t>(BossLevelNumber)];
    // Badly authored level data (fewer than two sets): say so and keep playing on what exists.
    engine::Log::Error("Levels: no level set at position " + std::to_string(BossLevelNumber) + " of " +
                       std::to_string(_prefabs.size()));
    static const LevelsPrefabs kNone;
    return _prefabs.empty() ? kNone : _prefabs.front();
}

std::array<float, 2> Levels::GetTimeSpawn() const {
    const LevelsPrefabs& set = Active();
    return {set._fromTime, set._beforeTime};
}

engine::ObjectRef Levels::GetPrefab() {
    const LevelsPrefabs& set = Active();
    _draw = set.EnemyPrefabs;
    if (BossLevelNumber == 0)
        for (const ChapterEnemies& joined : _chapterEnemies)
            if (joined._fromChapter <= _chapter)
                _draw.insert(_draw.end(), joined.EnemyPrefabs.begin(), joined.EnemyPrefabs.end());
    if (_draw.empty()) {
        engine::Log::Error("Levels: the active level set has no zombie templates");
        return {};
    }
    return Infrastructure::Shared::Extensions::ListExtensions::Random(_draw);
}

int32_t Levels::GetEndLevelCount() const {
    return Active()._endLevelCount;
}

}  // namespace game
