#include "game/register_game_types.h"

#include "engine/core/type_registry.h"
#include "game/combat/register_combat_types.h"
#include "game/presentation/register_presentation_elements.h"

namespace game {

void RegisterGameTypes() {
    // One line per game component type, e.g. engine::TypeRegistry::Register<Wallet>("Wallet");
    RegisterCombatTypes();
    RegisterPresentationElements();
}

}  // namespace game
