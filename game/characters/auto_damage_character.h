#pragma once
// The main shooter: once bought, its figure fires a volley every `_timerAttack` seconds at a run of
// `_numberTarget` adjacent entries of the zombies in play, starting at the first living one, with a
// shot effect on each zombie hit.
#include <cstdint>

#include "engine/time/routine.h"
#include "game/characters/player.h"

namespace game {

class AutoDamageCharacter : public Player {
  public:
    void OnEnable() override;
    void LateUpdate() override;
    void LevelUP(int32_t multiplier) override;
    void ShowDamage() override { ShowDP(_DP); }
    void Dead() { ShowDP(0); }

    void Fields(engine::FieldVisitor& v) override {
        Player::Fields(v);
        v.Field("isDamage", isDamage);
        v.Field("_numberTarget", _numberTarget);
        v.Field("_timerAttack", _timerAttack);
        v.Field("_damageAnimation", _damageAnimation);
    }

    bool isDamage = true;
    int32_t _numberTarget = 1;
    float _timerAttack = 1;
    engine::ObjectRef _damageAnimation;

  private:
    engine::Routine AutoDamage();
};

}  // namespace game
