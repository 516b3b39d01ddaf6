/*
 * Ties three component classes to the names scene files use; renaming a string breaks the scenes
 * that contain it.
 */
#include "game/state/register_types.h"

#include "engine/core/type_registry.h"
#include "game/combat/levels.h"
#include "game/economy/save_and_load.h"
#include "game/economy/wallet.h"

namespace game {

void RegisterStateTypes() {
    engine::TypeRegistry::Register<Levels>("Levels");
    engine::TypeRegistry::Register<Wallet>("Wallet");
    engine::TypeRegistry::Register<SaveAndLoad>("SaveAndLoad");
}

}  // namespace game
