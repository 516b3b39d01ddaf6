#pragma once
// Every type the game's own scenes name: the engine's, the game's and the grid module's. The game's
// main registers these; the demo scenes add theirs on top (app/holdline/demo/register_demo_types.h).
#include "engine/setup/engine_setup.h"
#include "game/register_game_types.h"
#include "gridmap/behaviours/grid_map_types.h"

namespace holdline {

inline void RegisterGameSceneTypes() {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    GridMap::RegisterTypes();
}

}  // namespace holdline
