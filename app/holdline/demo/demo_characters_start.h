#pragma once
// The characters demo's stand-in for the level advance and the loading screen: the scenery stands
// still, the loading screen "closes" as soon as the characters report the restore finished (play
// starts), and at the end of a level the next one begins and fallen characters may be bought back.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "game/combat/levels.h"
#include "game/combat/next_level_flag.h"
#include "game/combat/spawn_enemy2.h"

namespace holdline::demo {

class DemoCharactersStart : public engine::Component {
  public:
    void Fields(engine::FieldVisitor& v) override {
        v.Field("_levels", _levels);
        v.Field("_nextLevelFlag", _nextLevelFlag);
        v.Field("_spawner", _spawner);
    }

    void Awake() override;
    void Update() override;

    engine::Ref<game::Levels> _levels;
    engine::Ref<game::NextLevelFlag> _nextLevelFlag;
    engine::Ref<game::SpawnEnemy2> _spawner;
};

}  // namespace holdline::demo
