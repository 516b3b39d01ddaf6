#pragma once
// The five-step level cycle 0, 1, 2, 3, 4, 0 ...: step 4 is a boss level on a boss set drawn at random
// among those of the latest chapter group reached (`_fromChapter`), every other step runs on the
// ordinary set of the latest chapter group reached (position 0 of _prefabs before every group of
// _ordinarySets), joined by the kinds of _chapterEnemies whose chapter has come. The active set is
// published process-wide for the kill counter, the zombies and the background.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/events.h"
#include "game/combat/levels_prefabs.h"
#include "game/combat/levels_state.h"
#include "game/state/game_state.h"

namespace game {

class Levels : public engine::Component, public ILevelState, public shared::Levels {
  public:
    // Raised after every level change.
    engine::Event<> StateChanged;

    // One step of the cycle, then the active set is updated.
    void ChangeState();
    // Derives the active set from the cycle position, publishes it and raises StateChanged.
    void UpdateLevelNumber();

    // A fresh pair {from, before} of spawn interval bounds of the active set.
    std::array<float, 2> GetTimeSpawn() const;
    // A zombie template of the active set, drawn uniformly; on an ordinary level the kinds that have
    // joined by the running chapter are drawn as well. None if there is nothing to draw.
    engine::ObjectRef GetPrefab() override;
    // On a boss level, one of the active set's bosses drawn uniformly; none on an ordinary level or
    // for a boss set without a boss among its templates.
    engine::ObjectRef GetBossPrefab();
    int32_t GetEndLevelCount() const;

    // The running chapter (from 1), told by the level advance; it decides which kinds have joined.
    void SetChapter(int32_t chapter) { _chapter = chapter; }
    int32_t Chapter() const { return _chapter; }

    int32_t LevelIndex() const { return _levelIndex; }
    void SetLevelIndex(int32_t index) { _levelIndex = index; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_prefabs", _prefabs);
        v.Field("_ordinarySets", _ordinarySets);
        v.Field("_chapterEnemies", _chapterEnemies);
        v.Field("_levelIndex", _levelIndex);
    }

    // Position 0 the ordinary set, 1 to n-1 the boss sets; authored with at least two entries.
    std::vector<LevelsPrefabs> _prefabs;
    // Ordinary sets of later chapter groups: from its `_fromChapter` on, the latest one reached plays
    // the ordinary levels in place of position 0 (the opening chapters can be calmer than the rest).
    // May be empty.
    std::vector<LevelsPrefabs> _ordinarySets;
    // Kinds that join the ordinary set's draw from their chapter on; may be empty.
    std::vector<ChapterEnemies> _chapterEnemies;

  private:
    const LevelsPrefabs& Active() const;
    const LevelsPrefabs& Ordinary() const;
    int32_t DrawBossSet() const;

    int32_t _levelIndex = 0;
    int32_t _chapter = 1;
    std::vector<engine::ObjectRef> _draw;  // reused by GetPrefab
};

}  // namespace game
