/*
 * Binds the module's component classes to the strings under which the engine's type registry knows
 * them.
 */
#include "gridmap/behaviours/grid_map_types.h"

#include "engine/core/type_registry.h"
#include "gridmap/behaviours/cell_behaviour.h"
#include "gridmap/behaviours/existing_grid_content_behaviour.h"
#include "gridmap/behaviours/grid_behaviour.h"
#include "gridmap/behaviours/grid_content_behaviour.h"
#include "gridmap/behaviours/grid_content_locator.h"
#include "gridmap/behaviours/grid_content_picker.h"
#include "gridmap/behaviours/grid_content_pool.h"
#include "gridmap/input/draggable.h"
#include "gridmap/input/pick_marker.h"
#include "gridmap/input/pickable.h"

namespace GridMap {

using namespace GridMap::Behaviours;

// The strings are independent of the class names: renaming a class leaves them as they are, while
// changing a string breaks scene files that still use the old one.
void RegisterTypes() {
    engine::TypeRegistry::Register<GridBehaviour>("GridBehaviour");
    engine::TypeRegistry::Register<CellBehaviour>("CellBehaviour");
    engine::TypeRegistry::Register<GridContentPool>("GridContentPool");
    engine::TypeRegistry::Register<ExistingGridContentBehaviour>("ExistingGridContentBehaviour");
    engine::TypeRegistry::Register<GridContentLocator>("GridContentLocator");
    engine::TypeRegistry::Register<GridContentPicker>("GridContentPicker");
    engine::TypeRegistry::Register<GridContentBehaviour>("GridContentBehaviour");
    // Registered without its namespace, as are the two below, so these names share one flat set
    // with the grid components and must differ from them.
    engine::TypeRegistry::Register<CustomInput::Draggable>("Draggable");
    engine::TypeRegistry::Register<CustomInput::Picking::Pickable>("Pickable");
    engine::TypeRegistry::Register<CustomInput::Picking::PickMarker>("PickMarker");
}

}  // namespace GridMap
