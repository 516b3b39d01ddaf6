#pragma once
// The combat demo's stand-in for what the characters and the level advance will do: it opens play
// (as placing the first character does), gives the taps and the damage total their values, keeps the
// scenery still, and moves to the next level whenever the goal is reached. It keeps the gems between
// runs: the wallet reads them from the save file, and they are saved when the game loses focus (closing
// the window, hiding the page) and every `autosaveSeconds` of play.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "game/combat/levels.h"
#include "game/combat/next_level_flag.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/save_and_load.h"
#include "game/economy/wallet.h"

namespace holdline::demo {

class DemoCombatStart : public engine::Component {
  public:
    float tapDamage = 20;
    float damageTotal = 60;
    float autosaveSeconds = 10;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("tapDamage", tapDamage);
        v.Field("damageTotal", damageTotal);
        v.Field("autosaveSeconds", autosaveSeconds);
        v.Field("_levels", _levels);
        v.Field("_nextLevelFlag", _nextLevelFlag);
        v.Field("_spawner", _spawner);
        v.Field("_wallet", _wallet);
        v.Field("_saveAndLoad", _saveAndLoad);
    }

    void Awake() override;
    void Start() override;
    void Update() override { AdvanceAtLevelEnd(_nextLevelFlag.get(), _levels.get(), _spawner.get()); }
    void OnFocus(bool has_focus) override;
    // Writes the wallet's gems to the save file; the autosave timer calls it by name.
    void SaveGems();

    // What the level advance will do at the end of a level: the next level set, a new spawn schedule.
    static void AdvanceAtLevelEnd(game::NextLevelFlag* flag, game::Levels* levels, game::SpawnEnemy2* spawner);

    engine::Ref<game::Levels> _levels;
    engine::Ref<game::NextLevelFlag> _nextLevelFlag;
    engine::Ref<game::SpawnEnemy2> _spawner;
    engine::Ref<game::Wallet> _wallet;
    engine::Ref<game::SaveAndLoad> _saveAndLoad;
};

}  // namespace holdline::demo
