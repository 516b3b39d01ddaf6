#include "game/register_game_types.h"

#include "game/characters/register_characters.h"
#include "game/combat/register_combat.h"
#include "game/economy/register_economy.h"
#include "game/placement/register_placement.h"
#include "game/presentation/register_presentation.h"
#include "game/progress/register_progress.h"

namespace game {

void RegisterGameTypes() {
    // One call per subsystem, each in its own folder. The register of process-wide fields (game/state/)
    // and the rules of game/model/ hold no component and register nothing.
    RegisterPresentationTypes();
    RegisterEconomyTypes();
    RegisterCombatTypes();
    RegisterPlacementTypes();
    RegisterCharactersTypes();
    RegisterProgressTypes();
}

}  // namespace game
