/*
 * Binds name strings to the economy's component types and to some of their methods, so that both
 * can be reached by name. Each type is registered ahead of its own methods. The strings stand
 * apart from the C++ names: renaming a class leaves its string as it was, and data that uses the
 * string must change together with it.
 */
#include "game/economy/register_economy.h"

#include "engine/core/type_registry.h"
#include "game/economy/gold.h"
#include "game/economy/gold_flight_target.h"
#include "game/economy/gold_destroy_gold_object.h"
#include "game/economy/gold_picking.h"
#include "game/economy/gold_spawn_gold_prefab.h"
#include "game/economy/load_screen.h"
#include "game/economy/save_and_load.h"
#include "game/economy/save_notice.h"
#include "game/economy/show_start_level_menu.h"
#include "game/economy/wallet.h"

namespace game {

void RegisterEconomyTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<Wallet>("Wallet");
    TypeRegistry::Register<SaveAndLoad>("SaveAndLoad");
    TypeRegistry::Register<SaveNotice>("SaveNotice");

    TypeRegistry::Register<SpawnGoldPrefab>("SpawnGoldPrefab");
    TypeRegistry::Register<Gold>("Gold");
    TypeRegistry::Register<GoldFlightTarget>("GoldFlightTarget");
    // A call by name after the piece was picked does nothing, since AutoPickedGold checks
    // _IsTackedGold first.
    TypeRegistry::Method<Gold>("AutoPickedGold", &Gold::AutoPickedGold);
    TypeRegistry::Method<Gold>("AnimatingGoldPicked", &Gold::AnimatingGoldPicked);
    TypeRegistry::Method<Gold>("DisabledAnimator", &Gold::DisabledAnimator);
    TypeRegistry::Register<DestroyGoldObject>("DestroyGoldObject");
    TypeRegistry::Register<GoldPicking>("GoldPicking");
    TypeRegistry::Method<GoldPicking>("TackingGold", &GoldPicking::TackingGold);

    TypeRegistry::Register<LoadScreen>("LoadScreen");
    // Unlike the gold methods, Load returns a routine.
    TypeRegistry::Method<LoadScreen>("Load", &LoadScreen::Load);
    TypeRegistry::Register<ShowStartLevelMenu>("ShowStartLevelMenu");
    TypeRegistry::Method<ShowStartLevelMenu>("Coins", &ShowStartLevelMenu::Coins);
}

}  // namespace game
