#pragma once
// The touch character (button number 0): its damage is the tap damage dealt by the player's taps on
// zombies, and its figure shoots after every tap that hits.
#include <cstdint>

#include "game/characters/player.h"

namespace game {

class TuchDamageCharacter : public Player {
  public:
    // Tap damage.
    static inline float DPS = 0;
    // A tap has hit a zombie; the touch character plays its shot.
    static inline bool isShot = false;

    static constexpr const char* kPreferenceKey = "DPS";

    void OnEnable() override;
    void LateUpdate() override;
    void LevelUP(int32_t multiplier) override;
    void Dead();
    void Shot();
    // Recomputes the tap damage (two decimals, cut), keeps it in the preferences and shows it.
    void DPSTextUpdate();

};

}  // namespace game
