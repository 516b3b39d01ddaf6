#pragma once
// The combat demo's stand-in for the characters until they join the scene: it gives the taps and the
// damage total their values, puts "a character" on the field, reports the restore as the characters'
// restore would (a second after start: a new game opens play, a saved one lets the bonus menu decide),
// and saves the wallet and the level reached when the window loses focus, as the roster does.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"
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

    void Fields(engine::FieldVisitor& v) override {
        v.Field("tapDamage", tapDamage);
        v.Field("damageTotal", damageTotal);
        v.Field("_wallet", _wallet);
        v.Field("_saveAndLoad", _saveAndLoad);
    }

    void Awake() override;
    void OnFocus(bool has_focus) override;

    // A level advance in short, for the characters demo: the next level set, a new spawn schedule.
    static void AdvanceAtLevelEnd(game::NextLevelFlag* flag, game::Levels* levels,
                                  game::SpawnEnemy2* spawner);

    engine::Routine Restore();

    engine::Ref<game::Wallet> _wallet;
    engine::Ref<game::SaveAndLoad> _saveAndLoad;
};

}  // namespace holdline::demo
