/*
 * Steps the level cycle, settles which authored set the level plays and draws zombie templates
 * from it. The shared BossLevelNumber links the two halves: a level change stores 0 or a position
 * in _prefabs there, and the spawn and count getters read it back through Active(). The random
 * boss set is thus drawn once per update, not on each query. The chapter has to be set before the
 * change, since DrawBossSet filters by it.
 */
#include "game/combat/levels.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"  // where GetComponent is defined: the browser build links no other copy
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "game/combat/mobs_collision.h"
#include "game/model/list_extensions.h"

namespace game {

void Levels::ChangeState() {
    _levelIndex = _levelIndex + 1 > 4 ? 0 : _levelIndex + 1;
    UpdateLevelNumber();
}

void Levels::UpdateLevelNumber() {
    const int32_t s = _levelIndex == 4 ? DrawBossSet() : 0;
    // Stored before Active() is called, because Active() picks the set by this number; listeners
    // are told last, so they find both published values new.
    BossLevelNumber = s;
    StaticGetEndLevelCount = Active()._endLevelCount;
    StateChanged.Raise();
}

int32_t Levels::DrawBossSet() const {
    if (_prefabs.size() < 2) return 1;  // reported by Active()
    // The group is the latest start the running chapter has reached; before every start, the earliest.
    bool reached = false;
    int32_t latest = 0, earliest = _prefabs[1]._fromChapter;
    for (size_t s = 1; s < _prefabs.size(); ++s) {
        const int32_t from = _prefabs[s]._fromChapter;
        earliest = std::min(earliest, from);
        if (from <= _chapter && (!reached || from > latest)) {
            latest = from;
            reached = true;
        }
    }
    // With boss sets 1 to 4 starting at chapters 1, 1, 5 and 9, chapter 6 gives group 5 and a pool
    // of set 3 alone. The group is a start taken from the list itself, so the pool is never empty.
    const int32_t group = reached ? latest : earliest;
    std::vector<int32_t> pool;
    for (size_t s = 1; s < _prefabs.size(); ++s)
        if (_prefabs[s]._fromChapter == group) pool.push_back(static_cast<int32_t>(s));
    return pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(pool.size())))];
}

// Needs a non-empty _prefabs, which Active() checks first. Of several sets with the same start,
// the strict comparison keeps the first.
const LevelsPrefabs& Levels::Ordinary() const {
    const LevelsPrefabs* latest = nullptr;
    for (const LevelsPrefabs& set : _ordinarySets)
        if (set._fromChapter <= _chapter && (!latest || set._fromChapter > latest->_fromChapter)) latest = &set;
    return latest ? *latest : _prefabs.front();
}

const LevelsPrefabs& Levels::Active() const {
    if (BossLevelNumber == 0 && !_prefabs.empty()) return Ordinary();
    if (BossLevelNumber > 0 && static_cast<size_t>(BossLevelNumber) < _prefabs.size())
        return _prefabs[static_cast<size_t>(BossLevelNumber)];
    // Badly authored level data (fewer than two sets): say so and keep playing on what exists.
    engine::Log::Error("Levels: no level set at position " + std::to_string(BossLevelNumber) + " of " +
                       std::to_string(_prefabs.size()));
    // Static, so the returned reference outlives the call.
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
    // A template found both in the set and in a joined group enters the pool twice and so is drawn
    // twice as often.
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

engine::ObjectRef Levels::GetBossPrefab() {
    if (BossLevelNumber == 0) return {};
    _draw.clear();
    for (const engine::ObjectRef& kind : Active().EnemyPrefabs)
        if (const engine::GameObject* o = kind.get())
            if (const auto* health = o->GetComponent<MobsCollision>(); health && health->isBoss) _draw.push_back(kind);
    // Not logged as an error: the spawner falls back to GetPrefab when this comes back empty.
    if (_draw.empty()) return {};
    return Infrastructure::Shared::Extensions::ListExtensions::Random(_draw);
}

int32_t Levels::GetEndLevelCount() const {
    return Active()._endLevelCount;
}

}  // namespace game
