#include "game/register_game_types.h"

#include "engine/core/type_registry.h"
#include "game/combat/register_combat_types.h"
#include "game/presentation/register_presentation_elements.h"
#include "game/state/register_types.h"

namespace game {

void RegisterGameTypes() {
    // One line per subsystem; each registers its component types by name.
    RegisterStateTypes();
    RegisterCombatTypes();
    RegisterPresentationElements();
}

}  // namespace game
