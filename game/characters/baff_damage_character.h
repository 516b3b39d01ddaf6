#pragma once
// The buff character: each of its purchases adds a tenth of its damage to the damage of the first
// `_numberTarget` unlocked characters; once bought, its figure fires a volley every second in which a
// zombie is hit once for each living entry among itself and the `_numberTarget` - 1 entries before it.
#include <cstdint>

#include "engine/time/routine.h"
#include "game/characters/player.h"
#include "game/state/game_state.h"

namespace game {

class BaffDamageCharacter : public Player, public shared::BaffDamageCharacter {
  public:
    static constexpr float kVolleySeconds = 1;
    static constexpr float kBuffShare = 10;

    void OnEnable() override;
    void LateUpdate() override;
    void LevelUP(int32_t multiplier) override;
    // The buff it gives, and the tap damage it may have raised.
    void ShowDamage() override;
    void Dead() { ShowDP(0); }
    void Shot() {}

    void Fields(engine::FieldVisitor& v) override {
        Player::Fields(v);
        v.Field("_numberTarget", _numberTarget);
        v.Field("_damageAnimation", _damageAnimation);
    }

    int32_t _numberTarget = 1;
    engine::ObjectRef _damageAnimation;

  private:
    engine::Routine AutoDamage();
    // How many characters (or adjacent zombies) one buff (or volley run) covers now.
    size_t Reach(size_t available) const;
};

}  // namespace game
