#pragma once
// The character base's process-wide fields; the character base grows around them.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class Player : public engine::Component {
  public:
    // Running total of the characters' damage.
    static inline float allCharactersDP = 0;
    // A level-up of some character is within its short hold.
    static inline bool IsLevelUp = false;
    // Prices and buy buttons must be checked again.
    static inline bool isCostUpdate = true;
    // Characters found in the save file, in the order found.
    static inline std::vector<engine::Ref<Player>> SpawnListcharacters;
    // Unlocked characters, each once, indexed by button number.
    static inline std::vector<engine::Ref<Player>> PlayerCharacters;
    // Highest button number restored from the save so far.
    static inline int32_t saveButtonNamber = 0;

    // This character's figure has fallen.
    bool isDeath = false;
};

}  // namespace game
