#pragma once
// The simple shooter: once bought, its figure hits the first `_numberTarget` zombies in play every
// `_timerAttack` seconds, with its full damage, no effect and no shooting animation. Its damage label
// is the one of the second entry of the info panel.
#include <cstdint>

#include "engine/time/routine.h"
#include "game/characters/player.h"

namespace game {

class AutoDamageCharacter_1 : public Player {
  public:
    static constexpr const char* kLabelEntry = "Character_2";

    void OnEnable() override;
    void LateUpdate() override;
    void LevelUP(int32_t multiplier) override;
    void ShowDamage() override { ShowDP(_DP); }
    void Dead() { ShowDP(0); }

    void Fields(engine::FieldVisitor& v) override {
        Player::Fields(v);
        v.Field("_numberTarget", _numberTarget);
        v.Field("_timerAttack", _timerAttack);
    }

    int32_t _numberTarget = 1;
    float _timerAttack = 1;

  private:
    engine::Routine AutoDamage();
};

}  // namespace game
