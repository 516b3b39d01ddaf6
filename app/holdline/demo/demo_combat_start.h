#pragma once
// The combat demo's stand-in for what the characters and the level advance will do: it opens play
// (as placing the first character does), gives the taps and the damage total their values, keeps the
// scenery still, and moves to the next level whenever the goal is reached.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "game/combat/levels.h"
#include "game/combat/next_level_flag.h"
#include "game/combat/spawn_enemy2.h"

namespace holdline::demo {

class DemoCombatStart : public engine::Component {
  public:
    float tapDamage = 20;
    float damageTotal = 60;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("tapDamage", tapDamage);
        v.Field("damageTotal", damageTotal);
        v.Field("_levels", _levels);
        v.Field("_nextLevelFlag", _nextLevelFlag);
        v.Field("_spawner", _spawner);
    }

    void Awake() override;
    void Update() override { AdvanceAtLevelEnd(_nextLevelFlag.get(), _levels.get(), _spawner.get()); }

    // What the level advance will do at the end of a level: the next level set, a new spawn schedule.
    static void AdvanceAtLevelEnd(game::NextLevelFlag* flag, game::Levels* levels, game::SpawnEnemy2* spawner);

    engine::Ref<game::Levels> _levels;
    engine::Ref<game::NextLevelFlag> _nextLevelFlag;
    engine::Ref<game::SpawnEnemy2> _spawner;
};

}  // namespace holdline::demo
