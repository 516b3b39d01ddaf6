#pragma once
// The touch character (button number 0): its damage is the tap damage dealt by the player's taps on
// zombies, and its figure shoots after every tap that hits.
#include <cstdint>

#include "game/characters/player.h"
#include "game/state/game_state.h"

namespace game {

class TuchDamageCharacter : public Player, public shared::TuchDamageCharacter {
  public:
    static constexpr const char* kPreferenceKey = "DPS";

    void OnEnable() override;
    void LateUpdate() override;
    void LevelUP(int32_t multiplier) override;
    // The tap damage follows the damage.
    void ShowDamage() override;
    void Dead();
    void Shot();
    // Recomputes the tap damage (two decimals, cut), keeps it in the preferences and shows it.
    void DPSTextUpdate();

};

}  // namespace game
