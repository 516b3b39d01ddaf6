/*
 * Ties each placement component to the name by which it can be looked up. The two HpBar methods
 * are registered by name as well, so renaming one in C++ must leave its string as it is.
 */
#include "game/placement/register_placement.h"

#include "engine/core/type_registry.h"
#include "game/placement/draggable_players.h"
#include "game/placement/enable_disable_points_snap.h"
#include "game/placement/hp_bar.h"
#include "game/placement/snap_controller.h"

namespace game {

void RegisterPlacementTypes() {
    engine::TypeRegistry::Register<DraggablePlayers>("DraggablePlayers");
    engine::TypeRegistry::Register<SnapController>("SnapController");
    engine::TypeRegistry::Register<EnableDisablePointsSnap>("EnableDisablePointsSnap");
    engine::TypeRegistry::Register<HpBar>("HpBar");
    engine::TypeRegistry::Method<HpBar>("SetMaxValue", &HpBar::SetMaxValue);
    engine::TypeRegistry::Method<HpBar>("SetValue", &HpBar::SetValue);
}

}  // namespace game
