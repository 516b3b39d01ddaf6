#include "game/register_game_types.h"

#include "game/characters/register_characters.h"
#include "game/combat/register_combat.h"
#include "game/economy/register_economy.h"
#include "game/placement/register_placement.h"
#include "game/presentation/register_presentation.h"

namespace game {

void RegisterGameTypes() {
    // One call per subsystem, each in its own folder. The process-wide fields of game/state/ belong to
    // their owner classes and register nothing; ResetGameState puts them back.
    RegisterPresentationTypes();
    RegisterEconomyTypes();
    RegisterCombatTypes();
    RegisterPlacementTypes();
    RegisterCharactersTypes();
}

}  // namespace game
